#pragma once

/// Registers the game's component types, assets and bindable methods: each folder's register function, once.
void RegisterGameTypes();
