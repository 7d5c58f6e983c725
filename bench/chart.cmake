# One full paint of a 10-year series at both ends of the zoom, and a mouse
# move that changes the readout.
quorvel_add_bench(chart_bench chart_bench.cpp UI)
