#pragma once

/// The game's own icons, drawn like the engine's built-in sprites: the power-ups' "IconTriple",
/// "IconGrenade" and "IconShield", and the start-up screen's "IconBolt".
class GameIcons {
  public:
    /// Registers every icon with the engine's sprite drawing.
    static void Register();
};
