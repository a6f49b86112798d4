// kelpton: the full-screen program. The console phase runs first, on the plain terminal (its
// lines and failures go to standard output); then the application takes the screen until the
// user quits. The closing line is printed after the terminal has been given back.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/MainApp.h"
#include "config/BusHardware.h"
#include "config/Config.h"
#include "config/StartUp.h"
#include "tv/CursesBackend.h"
#include "tv/Resource.h"
#include "sim/Settings.h"

extern char** environ;

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::string> environment;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) environment.emplace_back(*e);

  // The simulated machine stands behind the ports unless KELPTON_BUS=host asks for real ones.
  sim::UseSimulation();
  if (!sim::SimulationProblems().empty()) std::puts(sim::SimulationProblems().c_str());

  TConfig& config = Config();
  BusHardware hardware;
  StartUpResult start = RunConsolePhase(args, environment, config, hardware);
  std::fputs(start.output.c_str(), stdout);
  std::fflush(stdout);
  if (!start.run) return start.exitCode;

  auto resources = tv::TResourceFile::Open(config.ResFile);
  if (!resources) {
    std::puts("resourcefile missing");
    return 0;
  }
  std::string closing;
  {
    shell::TMainApp app(std::make_unique<tv::CursesBackend>(), config, std::move(resources));
    app.Run();
    app.Done();
    closing = app.ClosingText();
  }  // the terminal is restored here
  std::puts(closing.c_str());
  return 0;
}
