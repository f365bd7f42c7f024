#pragma once
// The level object "tackle_start": a trigger across the track where the sprint begins. When the
// character enters it, it raises PlayerScript.TackleMode. Settings (all optional):
//   "width"  across the track, units (default 14, 2 .. 60)
//   "depth"  along the track, units (default 1, 0.2 .. 10)
class TackleStartKind {
public:
    static void Register();
};
