#include "app/database_login.h"

#include <map>
#include <optional>

#include "app/messages.h"
#include "db/database_error.h"

namespace veltrane::app {
namespace {

// The passwords the user typed this session, by server URI (as the user
// wrote it, so a URI that names another user or database asks anew).
std::map<std::string, std::string>& SessionPasswords() {
  static std::map<std::string, std::string> passwords;
  return passwords;
}

}  // namespace

std::unique_ptr<TMainData> OpenDatabaseAskingPassword(QWidget* parent,
                                                      const std::string& path) {
  std::map<std::string, std::string>& passwords = SessionPasswords();
  for (;;) {
    auto known = passwords.find(path);
    const std::string password = known != passwords.end() ? known->second : "";
    try {
      return TMainData::Open(path, password);
    } catch (const DatabasePasswordNeeded& needed) {
      const std::optional<QString> typed = Messages().Password(
          parent, QString::fromStdString(needed.what()) +
                      QStringLiteral("\n请输入密码："));
      if (!typed || typed->isEmpty()) throw;
      passwords[path] = typed->toStdString();
    } catch (const DatabaseError&) {
      if (!password.empty()) passwords.erase(path);
      throw;
    }
  }
}

}  // namespace veltrane::app
