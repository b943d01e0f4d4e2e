// quintarel under Node speaks the language of Node's own environment.
Module['preRun'] = [function () {
  for (const name of ['LC_ALL', 'LC_MESSAGES', 'LANG']) {
    if (process.env[name] !== undefined) ENV[name] = process.env[name];
  }
}];
