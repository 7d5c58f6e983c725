// Writes the CSV inputs for timing quorvel-import (bench/import_inputs.h).
//
//   quorvel_gen_import_csv --out DIR [--tickers N] [--years Y]
//   -> DIR/combined.csv and DIR/tickers/<CODE>.csv
#include <cstdio>
#include <cstdlib>
#include <string>

#include "import_inputs.h"

int main(int argc, char** argv) {
  std::string out;
  int tickers = 505, years = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--out")
      out = argv[i + 1];
    else if (arg == "--tickers")
      tickers = std::atoi(argv[i + 1]);
    else if (arg == "--years")
      years = std::atoi(argv[i + 1]);
  }
  if (out.empty() || tickers < 1 || years < 1) {
    std::fprintf(stderr, "usage: quorvel_gen_import_csv --out DIR [--tickers N] [--years Y]\n");
    return 2;
  }
  return import_inputs::WriteInputs(out, tickers, years) ? 0 : 1;
}
