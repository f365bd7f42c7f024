#include "EndEnemyLooks.h"

#include "engine/math/Mathf.h"

const EndEnemyLooks::Look& EndEnemyLooks::Get(int index) {
    static const Look looks[kCount] = {
        {"Brute",
         {0.78f, 0.18f, 0.16f, 1},
         {0.55f, 0.12f, 0.1f, 1},
         {0.9f, 0.7f, 0.55f, 1},
         {0.95f, 0.9f, 0.8f, 1},
         2.8f,
         Look::Crest::Horns},
        {"Knight",
         {0.62f, 0.66f, 0.74f, 1},
         {0.35f, 0.38f, 0.46f, 1},
         {0.75f, 0.78f, 0.85f, 1},
         {0.9f, 0.15f, 0.2f, 1},
         2.6f,
         Look::Crest::Helmet},
        {"Golem",
         {0.45f, 0.48f, 0.42f, 1},
         {0.32f, 0.34f, 0.3f, 1},
         {0.5f, 0.52f, 0.46f, 1},
         {0.35f, 0.7f, 0.3f, 1},
         3.0f,
         Look::Crest::Moss},
    };
    return looks[Mathf::Clamp(index, 0, kCount - 1)];
}
