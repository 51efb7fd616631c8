/*
 * Command line for making a key, printing its public half and signing a file. `run` matches the
 * command word together with the exact argument count; on a mismatch `main` prints the usage and
 * exits with 2, while a thrown error exits with 1.
 */
#include "sign/SigningKey.h"

#include <QStringList>

#include <iostream>

namespace {

constexpr auto usage = "usage: halvorin-sign new KEY                  make a private key\n"
                       "       halvorin-sign public KEY               print its public half\n"
                       "       halvorin-sign sign KEY FILE SIGNATURE  write the detached signature of a file\n";

/// False when the arguments are no command.
bool run(const QStringList& arguments)
{
    using namespace halvorin;

    // With no arguments `value` gives an empty string, where indexing would be out of range.
    const QString command = arguments.value(0);
    if (command == "new" && arguments.size() == 2)
        SigningKey::generate().save(arguments[1]);
    else if (command == "public" && arguments.size() == 2)
        std::cout << SigningKey::load(arguments[1]).publicKey().constData() << '\n';
    else if (command == "sign" && arguments.size() == 4)
        writeWholeFile(arguments[3], SigningKey::load(arguments[1]).sign(readWholeFile(arguments[2])) + '\n');
    else
        return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        // Skips the program name, so the command is argument 0.
        if (run(QStringList(argv + 1, argv + argc)))
            return 0;
        std::cerr << usage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "halvorin-sign: " << error.what() << '\n';
        return 1;
    }
}
