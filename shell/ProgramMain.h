#pragma once

#include <string>
#include <vector>

namespace LumivaPro {

class Program {
 public:
  Program() = delete;
  // The process's life after main's registrations: one instance per local folder (a later start
  // hands its activation over and ends: 0 when delivered, 1 when the instance did not answer), the
  // application object and its window, the main loop, and a restart when one was requested.
  // `arguments` excludes the program's name.
  static int Main(const std::vector<std::string>& arguments);
};

}  // namespace LumivaPro
