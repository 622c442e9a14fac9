#include "platform/comspec.h"

#include <cstdlib>

#include "failure/failure.h"
#include "platform/host_process.h"

namespace quorvell {

namespace {
constexpr char kComspec[] = "COMSPEC";
}  // namespace

void DefaultComspecToInstalledInterpreter() {
  if (std::getenv(kComspec) == nullptr)
    setenv(kComspec, (HostProgramFolder() + "/doscmd").c_str(), 1);
}

std::string ComspecProgram(const Environment& environment) {
  std::string program = environment.Get(kComspec).value_or("");
  std::size_t start = program.find_first_not_of(' ');
  if (start == std::string::npos) Raise(kIllegalFunctionCall);
  return program.substr(start);
}

}  // namespace quorvell
