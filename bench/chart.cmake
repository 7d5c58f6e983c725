# One full paint of a 10-year series at both ends of the zoom (labels and
# crosshair on, and the plain paint), a mouse move with the crosshair, and a
# saved picture.
quorvel_add_bench(chart_bench chart_bench.cpp UI)
