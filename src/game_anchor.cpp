// Keeps the game library non-empty while a game folder has no sources yet.
namespace dovo_game_anchor {
int anchor = 0;
}
