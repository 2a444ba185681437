// Opening the purchasing database from the desktop program: a server that
// asks for a password that neither the URI nor ~/.pgpass nor PGPASSWORD
// gives gets it from the user, asked again while the server refuses it, and
// then kept in memory for the rest of the session (never in the settings).
#ifndef VELTRANE_APP_DATABASE_LOGIN_H_
#define VELTRANE_APP_DATABASE_LOGIN_H_

#include <memory>
#include <string>

#include "db/main_data.h"

class QWidget;

namespace veltrane::app {

// Opens `path` (a file or a server URI), asking for the server's password
// where needed, and again, with the server's reason, when the password
// given does not open it. Throws DatabaseError, also when the user cancels
// the question (the error that led to it).
std::unique_ptr<TMainData> OpenDatabaseAskingPassword(QWidget* parent,
                                                      const std::string& path);

}  // namespace veltrane::app

#endif  // VELTRANE_APP_DATABASE_LOGIN_H_
