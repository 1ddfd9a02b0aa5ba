// The system's own catalogue of installable software: AppStream metadata read by a helper process
// through libappstream on freedesktop systems; Windows has none and the recommendation page uses
// its own list there.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

// One program as the catalogue describes it, in Chinese where the catalogue has it.
struct CatalogueProgram
{
    QString id;
    QString name;
    QString summary;
    // Plain text: the catalogue's markup reduced to paragraphs and list items.
    QString description;
    QString version;
    // A picture file of the catalogue (cached icon), or a theme icon name; either may be empty.
    QString iconFile;
    QString iconName;
    bool installed = false;
};

class SoftwareCatalogue
{
public:
    // Where recommendations without a maker's site come from on this system.
    enum class Source {
        SystemCatalogue, // AppStream through libappstream
        OfficialPages, // no package catalogue: well-known programs and their makers' pages
        Nothing, // a build without either
    };
    static Source source();

    struct Result
    {
        // False when the system has no catalogue at all (nothing to say about any program).
        bool catalogueFound = false;
        QList<CatalogueProgram> programs;
    };

    // privateFolder: a catalogue folder (xml/, icons/<origin>/64x64/) read instead of the
    // system's, for tests; empty: the system's.
    explicit SoftwareCatalogue(const QString &privateFolder = {});
    ~SoftwareCatalogue();
    SoftwareCatalogue(const SoftwareCatalogue &) = delete;
    SoftwareCatalogue &operator=(const SoftwareCatalogue &) = delete;

    // For each program (its ids, the first the catalogue knows wins) its entry, in the given order;
    // programs the catalogue lacks are left out, an id given twice counts once. Blocking (the first
    // read of a large catalogue builds its cache, seconds; at most 30 s): call it off the GUI thread. Texts are
    // cut to a few hundred characters, so the result stays small whatever the catalogue holds.
    Result lookup(const QList<QStringList> &programs);
    // From any thread: a running lookup() ends soon, with nothing.
    void cancel();
    // The catalogue helper run instead of the one beside the executable (systems whose catalogue
    // is read by a helper).
    static void setHelperForTest(const QString &path);

    // The address that opens the desktop's software centre at id ("appstream://id", to be opened
    // with DesktopOpen::openAddressAsWritten); empty for an id that is no AppStream id.
    static QString installAddress(const QString &id);

    struct Private;

private:
    std::unique_ptr<Private> d;
};
