// murkhold-balance: the balance tables as CSV for designers.
#include <iostream>
#include <string>
#include <vector>

#include "balance_report.h"
#include "engine/version.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Handled here only when it is the sole argument; beside others, --version goes to the parser,
  // which refuses it as unknown.
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << mk::VersionText("murkhold-balance");
    return 0;
  }
  mk::BalanceReportOptions options;
  std::string error;
  if (!mk::ParseBalanceReportArgs(args, options, error)) {
    std::cerr << "murkhold-balance: " << error << "\n\n" << mk::kBalanceReportUsage;
    return 2;
  }
  if (options.help) {
    std::cout << mk::kBalanceReportUsage;
    return 0;
  }
  mk::WriteBalanceReport(std::cout, options);
  // Flushing first brings a failed write into the stream state that picks the exit status.
  std::cout.flush();
  return std::cout ? 0 : 2;
}
