/*
 * Runs the main loop only when start-up succeeds; ExitInstance supplies the exit status either
 * way.
 */
#include "core/app/vantor_app.h"

int main(int argc, char** argv) {
  zv::app::CVantorApp app;
  if (app.InitInstance(argc, argv)) app.Run();
  return app.ExitInstance();
}
