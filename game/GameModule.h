#pragma once

/// Registers the game's component types and bindable methods.
void RegisterGameTypes();
