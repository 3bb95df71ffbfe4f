// Anchor of the game library; component registrations live beside each component.
namespace df {}  // namespace df
