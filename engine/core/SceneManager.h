#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Scene.h"

namespace engine {

/// A scene load running in the background. The scene is built at once but held: progress
/// stops at 0.9 until allowSceneActivation is true, then the switch happens at a frame's end.
struct AsyncOperation {
    int buildIndex = -1;
    float progress = 0.0f;
    bool allowSceneActivation = true;
    bool isDone = false;
};

/// Scenes by build index, the active scene, and the scene that holds objects marked to survive
/// loads. Loads happen at the end of the frame that asked for them.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    /// Registers the builder for a build index (replacing an earlier one).
    static void RegisterScene(int buildIndex, const std::string& name, Builder builder);
    static int sceneCountInBuildSettings();

    /// Switches to the scene at the end of this frame. An unknown index logs and does nothing.
    static void LoadScene(int buildIndex);
    /// Starts a background load; see AsyncOperation.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene& GetActiveScene();
    /// The active scene and, when it holds anything, the one for surviving objects.
    /// Valid until the next call; never allocates after the first.
    static const std::vector<Scene*>& LoadedScenes();
    /// Keeps the object's root (and all below it) alive across scene loads.
    static void DontDestroyOnLoad(GameObject* go);

    static void ScheduleDestroy(Object* obj, float delay);
    /// End of frame: frees what was destroyed, then carries out a pending load.
    static void EndOfFrame();
    /// Loads a scene now, outside the frame (start-up and tests).
    static void LoadSceneImmediate(int buildIndex);
    /// Frees every scene and registration (process shutdown, between tests).
    static void Shutdown();

private:
    static void PerformLoad(int buildIndex);
};

/// Shorthand for SceneManager::DontDestroyOnLoad.
inline void DontDestroyOnLoad(GameObject* go) { SceneManager::DontDestroyOnLoad(go); }

}  // namespace engine
