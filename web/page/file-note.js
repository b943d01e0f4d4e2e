// Opened from disk the page cannot run (a browser loads its module and core
// only over http): this script, which a browser runs even from disk, shows
// the one line that says how to serve it, in the page's language.
if (location.protocol === 'file:') {
  const note = document.getElementById('served');
  const asked = new URLSearchParams(location.search).get('lang') ?? navigator.language;
  const language = asked.startsWith('ja') ? 'ja' : 'en';
  for (const span of note.querySelectorAll('span[lang]')) span.hidden = span.lang !== language;
  note.hidden = false;
}
