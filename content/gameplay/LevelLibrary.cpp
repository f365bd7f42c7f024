/*
 * Turns a folder of numbered level files into prefabs. RegisterFolder lists the files in number
 * order, loads each one and checks its theme, then registers the good ones as resources that carry
 * a build function from MakePrefab; what went wrong goes into problems. That build function makes
 * the track curve first, because the road mesh and the objects are placed from it, then applies
 * the theme and builds each object through its kind. The results are kept in static state that
 * RegisterFolder clears on entry, so Registered answers for the last folder alone.
 */
#include "LevelLibrary.h"

#include <filesystem>
#include <map>

#include "LevelObjectKinds.h"
#include "RunLook.h"
#include "content/AssetsFolder.h"
#include "content/environment/LevelTheme.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/SplineCurve.h"
#include "engine/spline/SplineSample.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/LevelNames.h"
#include "game/track/MineScript.h"
#include "game/track/SpikeScript.h"
#include "game/ui_kit/LabelsKeepClear.h"

using engine::GameObject;
using engine::Log;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Prefab;
using engine::Resources;
using engine::Rgba;
using engine::SplineCurve;
using engine::SplineSample;
using engine::Transform;
using engine::Vec3;

namespace fs = std::filesystem;

namespace {
// The road: a flat strip along the track's samples, a little below the runners' feet so
// nothing standing on it flickers.
void BuildRoad(const SplineCurve& curve, float width, Transform* parent) {
    // A strip needs two cross-sections to span a quad, and the code below takes the front sample,
    // so a curve without them gets no road and no kerbs.
    if (curve.samples().size() < 2) return;
    // The road runs on a little behind the start, so the menu's view down over the character
    // shows road at the bottom of the screen rather than bare ground.
    std::vector<SplineSample> samples;
    const SplineSample& first = curve.samples().front();
    // The farther point goes first so the samples stay in track order: with the first sample at
    // distance 0 the strip runs -24, -12, 0 and onward. The copies keep the first sample's
    // directions, which makes this lead-in straight.
    for (float back : {24.0f, 12.0f}) {
        SplineSample s = first;
        s.position = first.position - first.forward * back;
        s.distance = first.distance - back;
        samples.push_back(s);
    }
    samples.insert(samples.end(), curve.samples().begin(), curve.samples().end());
    auto mesh = Mesh::Create("Road");
    float half = width * 0.5f;
    for (const SplineSample& s : samples) {
        Vec3 base = s.position + Vec3{0, -0.02f, 0};
        mesh->vertices.push_back(base - s.right * half);
        mesh->vertices.push_back(base + s.right * half);
        // Dividing by the width makes one texture repeat as long as the road is wide: on a road 6
        // wide, distance 12 gives v = 2. The lead-in samples simply get smaller values, so the
        // pattern continues across the start.
        float v = s.distance / width;
        mesh->uv.push_back({0, v});
        mesh->uv.push_back({1, v});
    }
    // Each sample added two vertices, left then right, so sample i owns 2i and 2i + 1. For i = 1
    // the quad between samples 1 and 2 is the triangles 2, 4, 3 and 3, 4, 5. Changing the order in
    // which vertices are pushed would turn the faces over.
    for (uint32_t i = 0; i + 1 < samples.size(); ++i) {
        uint32_t l0 = 2 * i, r0 = 2 * i + 1, l1 = 2 * i + 2, r1 = 2 * i + 3;
        mesh->triangles.insert(mesh->triangles.end(), {l0, l1, r0, r0, l1, r1});
    }
    mesh->SetColor(Rgba::white());
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    mesh->MarkModified();
    GameObject* road = GameObject::Create("Road", parent);
    auto* renderer = road->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->SetSharedMaterial(RunLook::Road());
    renderer->castShadows = false;

    // Kerbs on both sides, so the road's edge reads at a glance.
    for (float side : {-1.0f, 1.0f}) {
        auto kerb = Mesh::Create("Kerb");
        for (const SplineSample& s : samples) {
            // The kerb lies inside the road's width, 0.3 wide from the edge inwards. It uses the
            // sample height without the road's 0.02 drop, so it sits just above the road surface
            // instead of sharing a plane with it.
            Vec3 edge = s.position + s.right * (half * side);
            Vec3 inner = edge - s.right * (0.3f * side);
            // The left-hand vertex is pushed first on both sides: on the left that is the outer
            // edge, on the right the inner one. This lets both kerbs use the road's triangle order
            // and face the same way.
            kerb->vertices.push_back(side < 0 ? edge : inner);
            kerb->vertices.push_back(side < 0 ? inner : edge);
        }
        for (uint32_t i = 0; i + 1 < samples.size(); ++i) {
            uint32_t l0 = 2 * i, r0 = 2 * i + 1, l1 = 2 * i + 2, r1 = 2 * i + 3;
            kerb->triangles.insert(kerb->triangles.end(), {l0, l1, r0, r0, l1, r1});
        }
        kerb->SetColor(Rgba::white());
        kerb->RecalculateNormals();
        kerb->RecalculateBounds();
        kerb->MarkModified();
        GameObject* k = GameObject::Create(side < 0 ? "KerbLeft" : "KerbRight", parent);
        auto* kr = k->AddComponent<MeshRenderer>();
        kr->mesh = kerb;
        kr->SetSharedMaterial(RunLook::Kerb());
        kr->castShadows = false;
    }
}
}  // namespace

std::string LevelLibrary::DefaultFolder() { return AssetsFolder() + "/levels"; }

// The lambda captures the shared pointer by value, so the level's data stays alive as long as the
// build function does, even after RegisterFolder has cleared its own table.
Prefab LevelLibrary::MakePrefab(std::shared_ptr<const LevelFile> level, const std::string& name) {
    return Prefab{name, [level](GameObject& root) {
                      auto* controller = root.AddComponent<LevelController>();
                      GameObject* trackObject = GameObject::Create("Track", root.transform());
                      auto* curve = trackObject->AddComponent<SplineCurve>();
                      // The points must be set before BuildRoad reads the curve's samples and
                      // before any object is placed by distance.
                      curve->SetPoints(level->points);
                      controller->spline = curve;
                      controller->roadWidth = level->roadWidth;
                      BuildRoad(*curve, level->roadWidth, root.transform());
                      LevelTheme theme;
                      std::string themeError;
                      if (!level->theme.empty() && !LevelTheme::Find(level->theme, theme, themeError))
                          Log::Error(level->file + ": " + themeError + ", the default look instead");
                      // Applied in every case, also when the level names no theme or the lookup
                      // failed.
                      theme.Apply();

                      for (size_t i = 0; i < level->objects.size(); ++i) {
                          const LevelFile::Object& o = level->objects[i];
                          std::string at = level->file + ": objects[" + std::to_string(i) + "]";
                          const LevelObjectKinds::Kind* kind = LevelObjectKinds::Find(o.kind);
                          // A kind registered without a build function is treated like an unknown
                          // one; either way the loop goes on with the next object.
                          if (!kind || !kind->build) {
                              Log::Error(at + ".kind: unknown kind \"" + o.kind + "\", skipped");
                              continue;
                          }
                          LevelObjectPlacement place;
                          place.file = level->file;
                          place.index = static_cast<int>(i);
                          place.distance = o.distance;
                          place.offset = o.offset;
                          place.sample = curve->EvaluateAtDistance(o.distance);
                          // The offset is measured sideways along the track's right vector at that
                          // distance, so a negative offset puts the object to the left, also in a
                          // bend.
                          place.position = place.sample.position + place.sample.right * o.offset;
                          place.rotation = place.sample.rotation();
                          place.levelRoot = root.transform();
                          place.track = curve;
                          std::string why = kind->build(o.settings, place);
                          // The builder's message is joined on with a dot, so it has to begin with
                          // the field's name; the log then reads like "Level2.json:
                          // objects[3].<field>: <why>, skipped".
                          if (!why.empty()) Log::Error(at + "." + why + ", skipped");
                      }
                      // The mines and spike rows the player steers round stay in sight: the
                      // floating labels keep clear of them.
                      for (MineScript* m : root.GetComponentsInChildren<MineScript>(true))
                          m->gameObject()->AddComponent<ui_kit::LabelsKeepClear>();
                      for (SpikeScript* k : root.GetComponentsInChildren<SpikeScript>(true))
                          k->gameObject()->AddComponent<ui_kit::LabelsKeepClear>();
                  }};
}

int LevelLibrary::NumberOfFileName(const std::string& fileName) {
    const std::string prefix = LevelNames::kFilePrefix, suffix = LevelNames::kFileSuffix;
    // At least one character must remain between prefix and suffix. This test comes first because
    // it also keeps the suffix offset from wrapping below zero and makes digits[0] below valid.
    if (fileName.size() <= prefix.size() + suffix.size() || fileName.compare(0, prefix.size(), prefix) != 0 ||
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string digits = fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    // Four digits at most keeps stoi within int range. Refusing a leading zero gives each number a
    // single spelling, so "Level3.json" and "Level03.json" cannot compete for the same map entry;
    // "Level0.json" is refused by the same test.
    if (digits.size() > 4 || digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoi(digits);
}

std::map<int, std::string> LevelLibrary::LevelFiles(const std::string& folder, std::string& error) {
    // Every name that looks like a level counts, whatever it is: a directory, FIFO, device or
    // symbolic-link loop named Level3.json is refused by the loader with the file named, rather
    // than skipped here as if it were not there. Nothing here asks a file's type, so nothing
    // here can fail on one.
    std::map<int, std::string> files;
    std::error_code ec;
    // The error_code overloads report failure through ec instead of throwing. If reading breaks
    // off midway, the files found so far are still returned along with the error.
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec))
        if (int n = NumberOfFileName(it->path().filename().string()); n > 0) files[n] = it->path().string();
    error = ec ? "the folder " + folder + " cannot be read (" + ec.message() + ")" : "";
    return files;
}

namespace {
// The levels of the last RegisterFolder by their file's path.
std::map<std::string, std::shared_ptr<const LevelFile>>& registeredFiles() {
    static std::map<std::string, std::shared_ptr<const LevelFile>> files;
    return files;
}
}  // namespace

std::shared_ptr<const LevelFile> LevelLibrary::Registered(const std::string& path) {
    // The key is the path string exactly as LevelFiles built it; another spelling of the same
    // path, such as one with "./" in front, is not found.
    auto found = registeredFiles().find(path);
    return found == registeredFiles().end() ? nullptr : found->second;
}

int LevelLibrary::RegisterFolder(const std::string& folder) {
    problems.clear();
    registeredFiles().clear();
    std::string listError;
    std::map<int, std::string> files = LevelFiles(folder, listError);
    if (!listError.empty()) {
        Log::Error("Levels: " + listError);
        problems.push_back(listError);
    }

    int registered = 0;
    std::map<int, bool> ok;
    // The next number due. With files 1, 2 and 5 it is 3 on reaching 5, so 3 and 4 are each
    // reported missing. A file that is present but refused still advances it and is reported for
    // its own fault, not as a gap.
    int expected = 1;
    for (const auto& [number, path] : files) {
        // A gap ends the cycle there: every level after it would never be played.
        for (; expected < number; ++expected)
            problems.push_back(LevelNames::File(expected) + ": missing; " + LevelNames::File(number) +
                               " and the levels after it are never played");
        ++expected;
        auto level = std::make_shared<LevelFile>();
        std::string error;
        LevelTheme theme;
        // The theme is looked up only once the file has loaded, and its message gets the file name
        // put in front here. Any text left in error refuses the level.
        if (LevelFile::Load(path, *level, error) && !level->theme.empty() &&
            !LevelTheme::Find(level->theme, theme, error))
            error = level->file + ": " + error;
        if (!error.empty()) {
            Log::Error("Level refused: " + error);
            problems.push_back(error);
            continue;
        }
        Resources::Register(LevelNames::Resource(number), MakePrefab(level, LevelNames::Template(number)));
        registeredFiles()[path] = level;
        ok[number] = true;
        ++registered;
    }
    // Counts upwards from 1 until a number was not registered. With 1, 2 and 4 registered, count
    // is 2 and registered is 3, which sets off the warning below.
    int count = 0;
    while (ok.count(count + 1)) ++count;
    if (count < registered)
        Log::Warning("Levels: only Level1 to Level" + std::to_string(count) +
                     " are played in turn; a missing or refused level ends the cycle there");
    if (registered == 0) {
        Log::Error("Levels: no playable level file in " + folder);
        // Added only when the folder was readable and held no level files; otherwise the listing
        // error or the refused files have already put their messages in problems.
        if (files.empty() && listError.empty()) problems.push_back("no level file (Level1.json, ...) in " + folder);
    }
    levelCount = count;
    return count;
}
