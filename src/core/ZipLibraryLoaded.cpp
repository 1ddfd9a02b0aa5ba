// libzip as the system's shared library, loaded by its file name while a backup or restore runs.
#include "ZipLibrary.h"

#include <QCoreApplication>
#include <QLibrary>

struct ZipLibrary::Handle
{
    QLibrary library{QStringLiteral(QPA_LIBZIP_SONAME)};
};

ZipLibrary::ZipLibrary()
    : m_handle(std::make_unique<Handle>())
{
    if (!m_handle->library.load()) {
        m_problem
            = QCoreApplication::translate("DataBackup", "无法载入 zip 程序库：%1").arg(m_handle->library.errorString());
        return;
    }
    bool all = true;
#define QPA_ZIP_LOADED(name)                                                                                           \
    m_calls.name = reinterpret_cast<decltype(&::name)>(m_handle->library.resolve(#name));                              \
    all = all && m_calls.name;
    QPA_ZIP_CALLS(QPA_ZIP_LOADED)
#undef QPA_ZIP_LOADED
    if (!all) {
        m_problem
            = QCoreApplication::translate("DataBackup", "无法载入 zip 程序库：%1").arg(m_handle->library.fileName());
        m_handle->library.unload();
        return;
    }
    m_ready = true;
}

ZipLibrary::~ZipLibrary()
{
    // Given back after each use: nothing of it stays mapped while the program rests.
    if (m_handle->library.isLoaded())
        m_handle->library.unload();
}
