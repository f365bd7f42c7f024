#pragma once
// The track's share of the game scene: what the track objects talk to while a level runs.

namespace TrackScene {
/// The zone changer with the four zones' sky, fog, haze and building colours, the scene's fog
/// and the haze in the valley below the road. Built before the character: its creation may
/// already ask for a zone.
void BuildZones();
/// The track's canvas: the pool of health popups, the fever bar and the prompt overlay.
void BuildCanvas();
}  // namespace TrackScene
