#pragma once
// The loading scene as an editor would have laid it out: a camera, the start-up component, the
// kit's resources, one loading screen per publisher variant under LoadScript (sky, title, a
// loading bar that follows the background load, the version), and the fade cover on top.
class LoadingScreen {
public:
    /// Builds everything into the scene being built.
    static void Build();
};
