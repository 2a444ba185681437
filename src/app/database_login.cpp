#include "app/database_login.h"

#include <map>
#include <optional>

#include "app/messages.h"
#include "db/database_error.h"

namespace veltrane::app {
namespace {

// The passwords that opened a server this session, by its URI (as the user
// wrote it, so a URI that names another user or database asks anew).
std::map<std::string, std::string>& SessionPasswords() {
  static std::map<std::string, std::string> passwords;
  return passwords;
}

// Asks for a password, saying `why`; nullopt when the user cancels or types
// nothing.
std::optional<std::string> AskPassword(QWidget* parent, const char* why,
                                       const QString& prompt) {
  const std::optional<QString> typed =
      Messages().Password(parent, QString::fromStdString(why) + prompt);
  if (!typed || typed->isEmpty()) return std::nullopt;
  return typed->toStdString();
}

}  // namespace

std::unique_ptr<TMainData> OpenDatabaseAskingPassword(QWidget* parent,
                                                      const std::string& path) {
  std::map<std::string, std::string>& passwords = SessionPasswords();
  auto known = passwords.find(path);
  std::string password = known != passwords.end() ? known->second : "";
  for (;;) {
    std::optional<std::string> typed;
    try {
      std::unique_ptr<TMainData> opened = TMainData::Open(path, password);
      if (!password.empty()) passwords[path] = password;
      return opened;
    } catch (const DatabasePasswordNeeded& needed) {
      typed =
          AskPassword(parent, needed.what(), QStringLiteral("\n请输入密码："));
      if (!typed) throw;
    } catch (const DatabasePasswordRefused& refused) {
      // Most often a mistyped password: asked again, with the server's
      // reason, until it opens or the user gives up.
      passwords.erase(path);
      typed = AskPassword(parent, refused.what(),
                          QStringLiteral("\n\n密码可能不对，请重新输入密码："));
      if (!typed) throw;
    }
    password = *typed;
  }
}

}  // namespace veltrane::app
