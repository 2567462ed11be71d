#pragma once
// Templates: node trees authored as JSON (see docs/templates.md), loaded once per resource
// path into a prototype tree and instantiated by deep copy under a parent. This is the
// registry only: each module registers the loaders of its own component kinds, node keys
// and file sections (render: meshes and materials; uikit: rectangles, images, texts,
// canvases, masks; fx: effects). A kind nobody registered is kept on the node as data
// (ComponentData) and reported once, so a later subsystem can register its loader and read
// the same files.

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace platform {

// What a loader knows while it reads one component.
struct TemplateContext {
    std::string file;      // the resource path being loaded
    std::string nodePath;  // slash path of the node from the template root
    // What the file's section readers made for its loaders, by keys of each module's own
    // choosing (the render module keeps the named materials here).
    std::map<std::string, std::shared_ptr<void>, std::less<>> shared;
};

// Reads `data` (the component object, "type" included) onto `node`. Returns false with a
// reason in `error` when the data is malformed; the component is then left out.
using ComponentLoader =
    std::function<bool(Node& node, const nlohmann::json& data, TemplateContext& context, std::string& error)>;

// Registers (or replaces) the loader of a component kind ("button", "particles" …).
void RegisterComponentLoader(std::string kind, ComponentLoader loader);
bool HasComponentLoader(std::string_view kind);

// Reads a node key beyond name, transform, layer and active ("rect"), with the key's value
// as `data`; false with a reason leaves the node out. Keys nobody reads are ignored.
void RegisterNodeKeyLoader(std::string key, ComponentLoader loader);

// Reads a top-level section of a file ({"materials": …, "root": …}) before its nodes; each
// problem goes to `fail` (logged with the file and counted), the rest is still read.
using SectionReader = std::function<void(const nlohmann::json& section, TemplateContext& context,
                                         const std::function<void(const std::string& problem)>& fail)>;
void RegisterTemplateSection(std::string key, SectionReader reader);

// Runs on every instantiated copy once it has its parent (the interface kit lays it out).
void RegisterInstantiateHook(std::function<void(Node* copy)> hook);

// A component of a kind with no loader, kept as authored. (The implicit constructor is
// noexcept through json's null constructor, which never allocates.)
class ComponentData : public Component {  // NOLINT(bugprone-exception-escape)
  public:
    std::string kind;
    nlohmann::json data;
    Component* CloneFor(Node&) const override { return new ComponentData(*this); }
};

class Template {
  public:
    const std::string& Path() const { return path_; }
    const Node& Prototype() const { return *root_; }
    // A copy of the tree under `parent` (last child); null parent: a free tree held by the
    // returned pointer.
    Node* Instantiate(Node* parent, bool worldPositionStays = false) const;
    std::shared_ptr<Node> InstantiateFree() const { return root_->Clone(); }
    // The number of errors met while loading (malformed nodes and components left out).
    int ErrorCount() const { return errors_; }

  private:
    friend std::shared_ptr<Template> ParseTemplate(std::string_view, std::string_view, std::string*);
    std::string path_;
    std::shared_ptr<Node> root_;
    int errors_ = 0;
};

// Parses a template text; null (reason in `error`) when the root itself is unusable.
// Malformed nodes below the root are logged (file and node named) and left out.
std::shared_ptr<Template> ParseTemplate(std::string_view json, std::string_view name, std::string* error);
// Loads a template by resource path ("Prefabs/UI/MainUI/MainView"), once; null when missing
// or unusable (logged once per path).
std::shared_ptr<Template> LoadTemplate(std::string_view resourcePath);
void ClearTemplateCache();

}  // namespace platform
