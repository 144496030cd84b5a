#include "app/gnome_shortcuts.h"

#include <dlfcn.h>
#include <gio/gio.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

#include "app/shown_texts.h"

namespace kavro {

namespace {

// The list of the custom shortcuts' settings paths.
constexpr char kListSchema[] = "org.gnome.settings-daemon.plugins.media-keys";
constexpr char kListKey[] = "custom-keybindings";
// Each shortcut's own settings, at a path of its own.
constexpr char kShortcutSchema[] = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
constexpr std::array<const char*, 3> kShortcutKeys = {"name", "command", "binding"};
// Where GNOME's keyboard settings keep the shortcuts they make.
constexpr char kShortcutFolder[] =
    "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/";

// The GIO calls this code makes. The library is loaded when they are first
// needed, so that a start of the program, which never needs them, does not
// pay for it.
struct GioCalls {
    decltype(&g_settings_schema_source_get_default) schemaSourceGetDefault;
    decltype(&g_settings_schema_source_lookup) schemaSourceLookup;
    decltype(&g_settings_schema_unref) schemaUnref;
    decltype(&g_settings_schema_get_path) schemaGetPath;
    decltype(&g_settings_schema_has_key) schemaHasKey;
    decltype(&g_settings_new_full) newFull;
    decltype(&g_settings_get_strv) getStrv;
    decltype(&g_settings_set_strv) setStrv;
    decltype(&g_settings_get_string) getString;
    decltype(&g_settings_set_string) setString;
    decltype(&g_settings_is_writable) isWritable;
    decltype(&g_settings_reset) reset;
    decltype(&g_settings_sync) sync;
    decltype(&g_object_unref) objectUnref;
};

// A function of the library by its name; a library without it is no GIO
// this code can use.
template <typename Function>
Function symbol(void* library, const char* name) {
    void* found = dlsym(library, name);
    if (found == nullptr) throw std::runtime_error(std::string(kNoGioStart) + name);
    return reinterpret_cast<Function>(reinterpret_cast<std::uintptr_t>(found));
}

const GioCalls& gio() {
    static const GioCalls calls = [] {
        void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) throw std::runtime_error(std::string(kNoGioStart) + dlerror());
        GioCalls c{};
        c.schemaSourceGetDefault = symbol<decltype(c.schemaSourceGetDefault)>(
            library, "g_settings_schema_source_get_default");
        c.schemaSourceLookup =
            symbol<decltype(c.schemaSourceLookup)>(library, "g_settings_schema_source_lookup");
        c.schemaUnref = symbol<decltype(c.schemaUnref)>(library, "g_settings_schema_unref");
        c.schemaGetPath = symbol<decltype(c.schemaGetPath)>(library, "g_settings_schema_get_path");
        c.schemaHasKey = symbol<decltype(c.schemaHasKey)>(library, "g_settings_schema_has_key");
        c.newFull = symbol<decltype(c.newFull)>(library, "g_settings_new_full");
        c.getStrv = symbol<decltype(c.getStrv)>(library, "g_settings_get_strv");
        c.setStrv = symbol<decltype(c.setStrv)>(library, "g_settings_set_strv");
        c.getString = symbol<decltype(c.getString)>(library, "g_settings_get_string");
        c.setString = symbol<decltype(c.setString)>(library, "g_settings_set_string");
        c.isWritable = symbol<decltype(c.isWritable)>(library, "g_settings_is_writable");
        c.reset = symbol<decltype(c.reset)>(library, "g_settings_reset");
        c.sync = symbol<decltype(c.sync)>(library, "g_settings_sync");
        c.objectUnref = symbol<decltype(c.objectUnref)>(library, "g_object_unref");
        return c;
    }();
    return calls;
}

struct SchemaUnref {
    void operator()(GSettingsSchema* schema) const { gio().schemaUnref(schema); }
};
struct ObjectUnref {
    void operator()(GSettings* settings) const { gio().objectUnref(settings); }
};
struct StrvFree {
    void operator()(gchar** strings) const { g_strfreev(strings); }
};
using Schema = std::unique_ptr<GSettingsSchema, SchemaUnref>;
using Settings = std::unique_ptr<GSettings, ObjectUnref>;

// The schema, if the machine has it in the form this code writes: the list
// at its fixed path, each shortcut's schema relocatable, with their keys.
// g_settings_new() would end the program for a schema that is missing, so
// each is looked up first.
Schema lookUpSchema(const char* id, bool relocatable) {
    GSettingsSchemaSource* source = gio().schemaSourceGetDefault();
    Schema schema(source != nullptr ? gio().schemaSourceLookup(source, id, TRUE) : nullptr);
    const auto hasKey = [&schema](const char* key) {
        return gio().schemaHasKey(schema.get(), key) != FALSE;
    };
    const bool usable =
        schema && (gio().schemaGetPath(schema.get()) == nullptr) == relocatable &&
        (relocatable ? std::all_of(kShortcutKeys.begin(), kShortcutKeys.end(), hasKey)
                     : hasKey(kListKey));
    if (!usable) throw std::runtime_error(std::string(kNoGnomeShortcutSchemaStart) + id);
    return schema;
}

std::string pathOf(const std::string& id) { return kShortcutFolder + id + "/"; }

bool contains(const std::vector<std::string>& paths, const std::string& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

std::vector<std::string> listedPaths(GSettings* list) {
    const std::unique_ptr<gchar*, StrvFree> strings(gio().getStrv(list, kListKey));
    std::vector<std::string> paths;
    for (gchar** path = strings.get(); *path != nullptr; ++path) paths.emplace_back(*path);
    return paths;
}

void setListedPaths(GSettings* list, const std::vector<std::string>& paths) {
    std::vector<const gchar*> strings;
    for (const std::string& path : paths) strings.push_back(path.c_str());
    strings.push_back(nullptr);
    gio().setStrv(list, kListKey, strings.data());
}

// The keys of a shortcut's settings, each with the shortcut's value.
std::array<std::pair<const char*, const std::string*>, kShortcutKeys.size()> fieldsOf(
    const GnomeShortcut& shortcut) {
    return {{{kShortcutKeys[0], &shortcut.name},
             {kShortcutKeys[1], &shortcut.command},
             {kShortcutKeys[2], &shortcut.binding}}};
}

void store(GSettings* settings, const GnomeShortcut& shortcut) {
    for (const auto& [key, value] : fieldsOf(shortcut))
        gio().setString(settings, key, value->c_str());
}

bool holds(GSettings* settings, const GnomeShortcut& shortcut) {
    const auto fields = fieldsOf(shortcut);
    return std::all_of(fields.begin(), fields.end(), [settings](const auto& field) {
        const std::unique_ptr<gchar, decltype(&g_free)> stored(
            gio().getString(settings, field.first), &g_free);
        return *field.second == stored.get();
    });
}

void requireWritable(GSettings* settings, const char* key) {
    if (gio().isWritable(settings, key) == FALSE) {
        throw std::runtime_error(kGnomeShortcutsLockedText);
    }
}

}  // namespace

void replaceOwnGnomeShortcuts(const std::string& ownPrefix,
                              const std::vector<GnomeShortcut>& shortcuts) {
    const Schema listSchema = lookUpSchema(kListSchema, false);
    const Schema shortcutSchema = lookUpSchema(kShortcutSchema, true);
    const Settings list(gio().newFull(listSchema.get(), nullptr, nullptr));
    const auto shortcutAt = [&shortcutSchema](const std::string& path) {
        return Settings(gio().newFull(shortcutSchema.get(), nullptr, path.c_str()));
    };

    std::vector<std::string> wanted;
    for (const GnomeShortcut& shortcut : shortcuts) wanted.push_back(pathOf(shortcut.id));
    const std::vector<std::string> listed = listedPaths(list.get());
    const std::string ownStart = kShortcutFolder + ownPrefix;
    // The user's paths stay as they are, duplicates too; an own one is
    // listed once.
    std::vector<std::string> kept;
    std::vector<std::string> dropped;
    for (const std::string& path : listed) {
        const bool own = path.starts_with(ownStart);
        if (own && !contains(wanted, path)) {
            dropped.push_back(path);
        } else if (!own || !contains(kept, path)) {
            kept.push_back(path);
        }
    }
    for (const std::string& path : wanted) {
        if (!contains(kept, path)) kept.push_back(path);
    }

    // Nothing is changed unless everything can be.
    requireWritable(list.get(), kListKey);
    std::vector<Settings> written;
    for (const std::string& path : wanted) written.push_back(shortcutAt(path));
    std::vector<Settings> reset;
    for (const std::string& path : dropped) reset.push_back(shortcutAt(path));
    for (const std::vector<Settings>* group : {&written, &reset}) {
        for (const Settings& settings : *group) {
            for (const char* key : kShortcutKeys) requireWritable(settings.get(), key);
        }
    }

    // The desktop follows every change as it comes, so a shortcut is
    // complete before it is listed, and unlisted before it is reset.
    for (std::size_t i = 0; i < shortcuts.size(); ++i) store(written[i].get(), shortcuts[i]);
    if (kept != listed) setListedPaths(list.get(), kept);
    for (const Settings& settings : reset) {
        for (const char* key : kShortcutKeys) gio().reset(settings.get(), key);
    }
    gio().sync();

    // A backend may take the writes and lose them afterwards: dconf without
    // the session bus only warns. What was written is read back.
    bool saved = listedPaths(list.get()) == kept;
    for (std::size_t i = 0; i < shortcuts.size(); ++i)
        saved = saved && holds(written[i].get(), shortcuts[i]);
    if (!saved) throw std::runtime_error(kGnomeShortcutsNotKeptText);
}

bool hasOwnGnomeShortcuts(const std::string& ownPrefix) {
    try {
        const Schema listSchema = lookUpSchema(kListSchema, false);
        const Settings list(gio().newFull(listSchema.get(), nullptr, nullptr));
        const std::string ownStart = kShortcutFolder + ownPrefix;
        const std::vector<std::string> paths = listedPaths(list.get());
        return std::any_of(paths.begin(), paths.end(), [&ownStart](const std::string& path) {
            return path.starts_with(ownStart);
        });
    } catch (const std::runtime_error&) {
        return false;
    }
}

}  // namespace kavro
