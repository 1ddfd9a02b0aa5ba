// The libzip functions the backup calls, through a table: linked in where libzip is a static
// archive (the Windows build), loaded for each backup or restore and let go afterwards where it
// is the system's shared library. Linked into the program, its TLS library alone (libzip needs
// it for encrypted archives, which the backup never writes) held 1.4 MiB from every start on.
#pragma once

#include <QString>

#include <zip.h>

#include <memory>

#define QPA_ZIP_CALLS(X)                                                                                               \
    X(zip_close)                                                                                                       \
    X(zip_discard)                                                                                                     \
    X(zip_error_fini)                                                                                                  \
    X(zip_error_init)                                                                                                  \
    X(zip_error_strerror)                                                                                              \
    X(zip_fclose)                                                                                                      \
    X(zip_file_add)                                                                                                    \
    X(zip_file_get_external_attributes)                                                                                \
    X(zip_file_set_mtime)                                                                                              \
    X(zip_fopen_index)                                                                                                 \
    X(zip_fread)                                                                                                       \
    X(zip_get_num_entries)                                                                                             \
    X(zip_open)                                                                                                        \
    X(zip_open_from_source)                                                                                            \
    X(zip_source_buffer)                                                                                               \
    X(zip_source_buffer_create)                                                                                        \
    X(zip_source_close)                                                                                                \
    X(zip_source_free)                                                                                                 \
    X(zip_source_keep)                                                                                                 \
    X(zip_source_open)                                                                                                 \
    X(zip_source_read)                                                                                                 \
    X(zip_source_stat)                                                                                                 \
    X(zip_stat_index)                                                                                                  \
    X(zip_stat_init)                                                                                                   \
    X(zip_strerror)

struct ZipCalls
{
#define QPA_ZIP_MEMBER(name) decltype(&::name) name = nullptr;
    QPA_ZIP_CALLS(QPA_ZIP_MEMBER)
#undef QPA_ZIP_MEMBER
};

// libzip while the object lives.
class ZipLibrary
{
public:
    ZipLibrary();
    ~ZipLibrary();
    ZipLibrary(const ZipLibrary &) = delete;
    ZipLibrary &operator=(const ZipLibrary &) = delete;

    // The functions; null when the library could not be had (problem() says why).
    const ZipCalls *calls() const { return m_ready ? &m_calls : nullptr; }
    QString problem() const { return m_problem; }

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
    ZipCalls m_calls;
    bool m_ready = false;
    QString m_problem;
};
