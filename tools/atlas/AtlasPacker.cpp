/*
 * Turns a folder of SVG files into one sprite sheet and an index of where each sprite lies.
 * BuildAtlas renders each file to its own cairo surface, reads border and pivot from the SVG text,
 * has Pack choose the places, then paints the surfaces onto the sheet and writes the PNG followed
 * by the JSON. Sprites and their boxes live in two lists matched by index, so neither may be
 * reordered alone.
 */
#include "AtlasPacker.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace atlas {
namespace {

struct Source {
    std::string name;
    // A plain pointer: copying a Source copies the handle, not the image. BuildAtlas destroys the
    // surface once it is painted onto the sheet.
    cairo_surface_t* surface = nullptr;
    std::vector<float> border;  // left, bottom, right, top
    std::vector<float> pivot;
};

// Nine-slice borders and pivots ride on the root element as data-border="l b r t" and
// data-pivot="x y" (librsvg ignores them).
std::vector<float> NumbersOf(const std::string& svg, const char* attribute) {
    std::smatch m;
    std::regex re(std::string(attribute) + "=\"([^\"]*)\"");
    std::vector<float> out;
    // Takes the first match in the whole text, so the root's attribute must come before any other
    // of that name. Reading stops at the first thing that is not a number: "4 4 4 4" gives four
    // values, "4,4,4,4" only one. A missing attribute gives an empty list.
    if (std::regex_search(svg, m, re)) {
        std::istringstream in(m[1].str());
        float v = 0;
        while (in >> v) out.push_back(v);
    }
    return out;
}

}  // namespace

bool Pack(std::vector<SpriteBox>& boxes, int padding, int maxSize, int& atlasWidth, int& atlasHeight) {
    // Sorts indices and leaves the boxes where they are, because the caller matches them to its
    // sprites by position. Equal heights go by name, which keeps the layout the same from run to
    // run.
    std::vector<size_t> order(boxes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (boxes[a].height != boxes[b].height) return boxes[a].height > boxes[b].height;
        return boxes[a].name < boxes[b].name;
    });
    // Each size starts again from an empty sheet. With padding 2, two 30 × 30 boxes fail at 64:
    // after the first, x is 34 and 34 + 30 + 2 = 66 is too wide, and a second shelf at y 34 is too
    // low by the same sum. They fit at 128.
    for (int size = 64; size <= maxSize; size *= 2) {
        int x = padding, y = padding, shelf = 0;
        bool ok = true;
        for (size_t i : order) {
            SpriteBox& b = boxes[i];
            // A box too wide for an empty shelf must be caught here; the wrap below would only
            // move it to a new shelf and place it over the right edge.
            if (b.width + 2 * padding > size) {
                ok = false;
                break;
            }
            if (x + b.width + padding > size) {
                x = padding;
                // The shelf is as high as its tallest box, so the next one starts clear of
                // everything above it.
                y += shelf + padding;
                shelf = 0;
            }
            if (y + b.height + padding > size) {
                ok = false;
                break;
            }
            // Places from a failed size are overwritten by the next try. When Pack returns false,
            // they are leftovers and the atlas size has not been set.
            b.x = x;
            b.y = y;
            x += b.width + padding;
            shelf = std::max(shelf, b.height);
        }
        if (ok) {
            atlasWidth = atlasHeight = size;
            return true;
        }
    }
    return false;
}

bool BuildAtlas(const std::string& name, const std::filesystem::path& in, const std::filesystem::path& out,
                std::string& error) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(in)) {
        if (e.is_regular_file() && e.path().extension() == ".svg") files.push_back(e.path());
    }
    // Directory order is unspecified, so sorting gives the same sheet and index for the same
    // files.
    std::sort(files.begin(), files.end());
    std::vector<Source> sources;
    std::vector<SpriteBox> boxes;
    for (const auto& file : files) {
        GError* gerror = nullptr;
        RsvgHandle* handle = rsvg_handle_new_from_file(file.string().c_str(), &gerror);
        if (!handle) {
            error = file.string() + ": " + (gerror ? gerror->message : "unreadable");
            if (gerror) g_error_free(gerror);
            return false;
        }
        double w = 0, h = 0;
        if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
            error = file.string() + ": the root element needs a width and height";
            g_object_unref(handle);
            return false;
        }
        // Part pixels round up, so a 23.4 wide sprite gets 24, and the drawing is rendered into
        // that rounded size.
        int iw = static_cast<int>(std::ceil(w)), ih = static_cast<int>(std::ceil(h));
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iw, ih);
        cairo_t* cr = cairo_create(surface);
        RsvgRectangle viewport{0, 0, static_cast<double>(iw), static_cast<double>(ih)};
        bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
        cairo_destroy(cr);
        g_object_unref(handle);
        if (!ok) {
            error = file.string() + ": " + (gerror ? gerror->message : "cannot render");
            if (gerror) g_error_free(gerror);
            cairo_surface_destroy(surface);
            return false;
        }
        // The file is read a second time as plain text to get at the two attributes.
        std::ifstream text(file);
        std::string svg((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
        Source s{file.stem().string(), surface, NumbersOf(svg, "data-border"), NumbersOf(svg, "data-pivot")};
        sources.push_back(s);
        // Added in step with sources, so index i means the same sprite in both lists.
        boxes.push_back({s.name, iw, ih, 0, 0});
    }
    int aw = 0, ah = 0;
    if (!Pack(boxes, 2, 4096, aw, ah)) {
        error = "sprites of " + name + " do not fit in 4096 x 4096";
        return false;
    }
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, aw, ah);
    cairo_t* cr = cairo_create(sheet);
    nlohmann::json index;
    index["image"] = name + ".png";
    index["width"] = aw;
    index["height"] = ah;
    // Set to an empty object first, so a folder without sprites gives {} and not null.
    index["sprites"] = nlohmann::json::object();
    for (size_t i = 0; i < sources.size(); ++i) {
        const SpriteBox& b = boxes[i];
        // The offset puts the sprite's top left corner at its packed place; outside its own
        // surface the source is transparent, so painting leaves the neighbours as they are.
        cairo_set_source_surface(cr, sources[i].surface, b.x, b.y);
        cairo_paint(cr);
        nlohmann::json s = {{"x", b.x}, {"y", b.y}, {"w", b.width}, {"h", b.height}};
        // Only a full set of four border or two pivot numbers reaches the index; with any other
        // count the key is left out.
        if (sources[i].border.size() == 4) s["border"] = sources[i].border;
        if (sources[i].pivot.size() == 2) s["pivot"] = sources[i].pivot;
        index["sprites"][b.name] = s;
        cairo_surface_destroy(sources[i].surface);
    }
    cairo_destroy(cr);
    std::filesystem::create_directories(out);
    std::filesystem::path png = out / (name + ".png");
    bool written = cairo_surface_write_to_png(sheet, png.string().c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    if (!written) {
        error = "cannot write " + png.string();
        return false;
    }
    std::ofstream json(out / (name + ".json"));
    json << index.dump(2) << "\n";
    // One check covers opening and writing, since a stream that failed to open stays failed
    // through the write. The PNG is already on disk by then.
    if (!json) {
        error = "cannot write the index of " + name;
        return false;
    }
    return true;
}

}  // namespace atlas
