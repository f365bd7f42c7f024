/*
 * Assembles the end road on a single root: the plain road is built onto it first, then the marker,
 * the platform layout and the walls are added. The platform and wall templates are looked up by
 * path when the prefab is built, not when Make is called, so they have to be registered by then.
 */
#include "FinaleRoad.h"

#include "content/gameplay/EndRoadTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/track/EndScript.h"
#include "game/track/EndWall.h"
#include "game/track/NewEndScript.h"

using engine::GameObject;
using engine::Instantiate;
using engine::Prefab;
using engine::Resources;

Prefab FinaleRoad::Make() {
    return Prefab{"EndRoad", [](GameObject& root) {
                      static const Prefab road = EndRoadTemplate::Make();
                      road.build(root);
                      root.AddComponent<EndScript>();

                      GameObject* platforms = GameObject::Create("Platforms", root.transform());
                      platforms->AddComponent<NewEndScript>()->pref = Resources::Load("Finale/EndPlatte");

                      const Prefab* wallTemplate = Resources::Load("Finale/EndWall");
                      for (const WallSpot& spot : kWalls) {
                          GameObject* wall = Instantiate(wallTemplate, root.transform());
                          // A wall that could not be instantiated is skipped, and the road is
                          // still built without it.
                          if (!wall) continue;
                          wall->transform()->SetLocalPosition({0, 0, spot.z});
                          if (EndWall* w = wall->GetComponent<EndWall>()) w->multi = spot.multi;
                      }
                  }};
}
