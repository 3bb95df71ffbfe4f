// Anchor of the game library; component registrations live beside each component.
namespace df {
const char* GameVersion() { return "0.1.0"; }
}  // namespace df
