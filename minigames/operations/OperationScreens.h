#pragma once

// The operation screens the shell opens through its screen registry. The program's entry and the
// tests call `registerFactories` before the launch.
namespace OperationScreens {

// Registers the operation popup's factory (the request's operation, when it names one, is shown).
void registerFactories();

}  // namespace OperationScreens
