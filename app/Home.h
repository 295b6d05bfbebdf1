#pragma once

// A program started with an empty environment (env -i, some launchers and
// service managers) has no HOME, and Qt then takes "/" as the home: the
// recovery copies, the settings and the saved screens would go to the root
// of the file system, which a coach cannot write. The account's own home
// folder is taken instead. A HOME that is set is kept as it is.
void TakeHomeFromAccount();
