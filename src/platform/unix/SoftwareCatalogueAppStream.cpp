// The freedesktop catalogue (AppStream) through libappstream, in the catalogue helper only; 0.16
// to 1.x (CMake checks the range): 1.0 wraps lists of components and releases in classes of their
// own. GLib's headers come before Qt's, whose "signals" keyword they would trip over.
#include <appstream.h>

#if !AS_CHECK_VERSION(0, 16, 0) || AS_CHECK_VERSION(2, 0, 0)
#error "AppStream 0.16 to 1.x is supported"
#endif

#include "AppStreamReader.h"
#include "SoftwareCatalogueText.h"

#include <QDir>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using namespace CatalogueText;

// The newest release's version: the catalogue lists them newest first.
const gchar *newestVersion(AsComponent *component)
{
#if AS_CHECK_VERSION(1, 0, 0)
    AsReleaseList *releases = as_component_get_releases_plain(component);
    if (releases && as_release_list_len(releases) > 0)
        return as_release_get_version(as_release_list_index(releases, 0));
#else
    GPtrArray *releases = as_component_get_releases(component);
    if (releases && releases->len > 0)
        return as_release_get_version(static_cast<AsRelease *>(g_ptr_array_index(releases, 0)));
#endif
    return nullptr;
}

// The first component of that id, or null; the caller unrefs it.
AsComponent *componentById(AsPool *pool, const char *id)
{
    AsComponent *component = nullptr;
#if AS_CHECK_VERSION(1, 0, 0)
    AsComponentBox *found = as_pool_get_components_by_id(pool, id);
    if (found && as_component_box_len(found) > 0)
        component = AS_COMPONENT(g_object_ref(as_component_box_index(found, 0)));
    if (found)
        g_object_unref(found);
#else
    GPtrArray *found = as_pool_get_components_by_id(pool, id);
    if (found && found->len > 0)
        component = AS_COMPONENT(g_object_ref(g_ptr_array_index(found, 0)));
    if (found)
        g_ptr_array_unref(found);
#endif
    return component;
}

QString text(const gchar *value, qsizetype most)
{
    return CatalogueText::cut(QString::fromUtf8(value ? value : ""), most);
}

// Where distributions put their catalogues (AppStream 0.16 and the older names).
const char *const kSystemFolders[] = {
    "/usr/share/swcatalog/xml", "/usr/share/swcatalog/yaml", "/var/lib/swcatalog/yaml", "/var/cache/swcatalog/xml",
    "/usr/share/app-info/xmls", "/usr/share/app-info/yaml",  "/var/lib/app-info/yaml",  "/var/cache/app-info/xmls",
};

bool hasFiles(const QString &folder)
{
    return !QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty();
}

void fillIcon(AsComponent *component, CatalogueProgram *program)
{
    GPtrArray *icons = as_component_get_icons(component);
    guint bestWidth = 0;
    for (guint i = 0; icons && i < icons->len; ++i) {
        auto *icon = static_cast<AsIcon *>(g_ptr_array_index(icons, i));
        const AsIconKind kind = as_icon_get_kind(icon);
        const gchar *file = as_icon_get_filename(icon);
        // The largest file the catalogue has on this machine (64 or 128 pixels; shown at 55).
        if ((kind == AS_ICON_KIND_CACHED || kind == AS_ICON_KIND_LOCAL) && file
            && as_icon_get_width(icon) >= bestWidth) {
            bestWidth = as_icon_get_width(icon);
            program->iconFile = QString::fromUtf8(file);
        } else if (kind == AS_ICON_KIND_STOCK && program->iconName.isEmpty()) {
            program->iconName = text(as_icon_get_name(icon), kIconNameLength);
        }
    }
}

CatalogueProgram describe(AsComponent *component)
{
    CatalogueProgram program;
    program.id = QString::fromUtf8(as_component_get_id(component));
    program.name = text(as_component_get_name(component), kNameLength);
    program.summary = text(as_component_get_summary(component), kSummaryLength);
    program.description = CatalogueText::plainDescription(
        QString::fromUtf8(as_component_get_description(component) ? as_component_get_description(component) : ""),
        kDescriptionLength);
    program.version = text(newestVersion(component), kVersionLength);
    fillIcon(component, &program);
    QStringList desktopIds;
    if (AsLaunchable *launchable = as_component_get_launchable(component, AS_LAUNCHABLE_KIND_DESKTOP_ID)) {
        GPtrArray *entries = as_launchable_get_entries(launchable);
        for (guint i = 0; entries && i < entries->len && i < 8; ++i)
            desktopIds.append(QString::fromUtf8(static_cast<const gchar *>(g_ptr_array_index(entries, i))));
    }
    program.installed = CatalogueText::isInstalled(program.id, desktopIds);
    return program;
}

} // namespace

SoftwareCatalogue::Result readAppStreamCatalogue(const QString &folder, const QByteArray &locale,
                                                 const QList<QStringList> &programs)
{
    SoftwareCatalogue::Result result;
    if (folder.isEmpty()) {
        result.catalogueFound = std::any_of(std::begin(kSystemFolders), std::end(kSystemFolders),
                                            [](const char *system) { return hasFiles(QString::fromLatin1(system)); });
    } else {
        result.catalogueFound = hasFiles(folder + u"/xml"_s) || hasFiles(folder + u"/yaml"_s);
    }
    if (!result.catalogueFound)
        return result;
    AsPool *pool = as_pool_new();
    // The catalogue falls back to its untranslated texts.
    as_pool_set_locale(pool, locale.constData());
    if (folder.isEmpty()) {
        as_pool_set_flags(pool, AsPoolFlags(AS_POOL_FLAG_LOAD_OS_CATALOG | AS_POOL_FLAG_LOAD_OS_METAINFO));
    } else {
        as_pool_set_load_std_data_locations(pool, FALSE);
        as_pool_add_extra_data_location(pool, folder.toLocal8Bit().constData(), AS_FORMAT_STYLE_CATALOG);
    }
    GError *error = nullptr;
    // Loading maps the catalogue's cache (built on first use); components are read only when asked
    // for, so a huge catalogue costs what the few programs looked up cost.
    const bool loaded = as_pool_load(pool, nullptr, &error);
    // An incomplete load (a broken file among many) still answers for the rest.
    const bool usable = loaded || (error && g_error_matches(error, AS_POOL_ERROR, AS_POOL_ERROR_INCOMPLETE));
    g_clear_error(&error);
    QSet<QString> seen;
    for (const QStringList &ids : programs) {
        if (!usable)
            break;
        for (const QString &id : ids) {
            if (seen.contains(id))
                continue;
            seen.insert(id);
            AsComponent *found = componentById(pool, id.toUtf8().constData());
            bool any = found;
            if (found) {
                // Two ids of the list may lead to one program (an old and a new name).
                CatalogueProgram program = describe(found);
                g_object_unref(found);
                any = !seen.contains(program.id) || program.id == id;
                seen.insert(program.id);
                if (any)
                    result.programs.append(std::move(program));
            }
            if (any)
                break;
        }
    }
    g_object_unref(pool);
    return result;
}
