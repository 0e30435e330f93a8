// The desktop game.
#include <cstdio>

#include "engine/Application.h"

int main(int argc, char** argv) {
  engine::Application::ParseCommandLine(argc, argv);
  std::puts("match3: the engine demo scene is not built yet");
  return 0;
}
