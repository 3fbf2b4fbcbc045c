// The page around the game: starts a game (arena.js's createArena) with the
// sample plug-in or the player's, a level file the player chose, the
// language of the browser; shows what the game tells; offers Log.txt; says
// when the game has ended and starts it again.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);

  const TEXTS = {
    ru: {
      keys: 'Вверх/вниз или W/S — вперёд и назад · A/D — вбок · влево/вправо или мышь — поворот · ' +
            'левая кнопка — огонь · Escape — меню · F1 — справка · F12 — выход',
      fullscreen: 'Во весь экран',
      level: 'Уровень из файла:',
      plugin: 'Бот-плагин:',
      log: 'Log.txt',
      loading: 'Загрузка…',
      ended: 'Игра окончена.',
      failed: 'Игра не запустилась.',
      restart: 'Начать заново',
      kept: 'Игра идёт дальше с прежним выбором.',
      unreadable: 'Файл не читается: ',
    },
    en: {
      keys: 'Up/Down or W/S: forward and back · A/D: sideways · Left/Right or the mouse: turn · ' +
            'left button: fire · Escape: menu · F1: help · F12: quit',
      fullscreen: 'Full screen',
      level: 'Level file:',
      plugin: 'Bot plug-in:',
      log: 'Log.txt',
      loading: 'Loading…',
      ended: 'The game has ended.',
      failed: 'The game could not start.',
      restart: 'Start again',
      kept: 'The game goes on as it was.',
      unreadable: 'The file cannot be read: ',
    },
  };

  // The game's own rule: Russian unless the browser asks for another
  // language; ?lang= decides for both the page and the game.
  function pageLanguage() {
    const asked = params.get('lang');
    if (asked === 'ru' || asked === 'en') return asked;
    const name = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    return name === '' || /^ru([-_.@]|$)/i.test(name) ? 'ru' : 'en';
  }
  const language = pageLanguage();
  const text = TEXTS[language];
  document.documentElement.lang = language;
  for (const element of document.querySelectorAll('[data-text]')) {
    element.textContent = text[element.dataset.text];
  }

  const canvas = document.getElementById('canvas');
  const message = document.getElementById('message');
  const ended = document.getElementById('ended');
  const endedText = document.getElementById('ended-text');

  // The game's own lines start with the program's name, as on a terminal.
  function say(words) { message.textContent = words.replace(/^arena: /, ''); }

  // A chosen file's name as the game's file system may hold it.
  function safeName(name, fallback) {
    const cleaned = name.replace(/[^A-Za-z0-9._-]/g, '_').replace(/^\.+/, '');
    return cleaned === '' ? fallback : cleaned.slice(0, 100);
  }

  let sample = null;  // the sample plug-in's bytes, fetched once
  async function samplePlugin() {
    if (sample === null) {
      const answer = await fetch('rovbot.wasm');
      if (!answer.ok) throw new Error('rovbot.wasm: ' + answer.status + ' ' + answer.statusText);
      sample = new Uint8Array(await answer.arrayBuffer());
    }
    return sample;
  }

  // What the current game was started with, and what the next one takes.
  let chosen = { plugin: null, level: null };
  let game = null;          // the game that runs (or ended), its module
  let starting = 0;         // numbers the starts, so that a stale one is ignored

  const arena = {
    state: 'loading',
    framesShown: 0,
    onFrame: null,
    get ticks() { return game && game._arena_ticks_run ? game._arena_ticks_run() : 0; },
    log() {
      if (!game || !game.FS) return '';
      try { return game.FS.readFile('/Log.txt', { encoding: 'utf8' }); } catch (e) { return ''; }
    },
    restart() { start(chosen); },
  };
  window.arena = arena;

  function gameArguments(choice) {
    const words = [];
    const lang = params.get('lang');
    if (lang === 'ru' || lang === 'en') words.push('--lang', lang);
    if (choice.level) words.push('--level', '/levels/' + choice.level.name);
    else if (params.get('level')) words.push('--level', params.get('level'));
    if (choice.plugin) words.push('--plugin', '/plugins/' + choice.plugin.name);
    return words;
  }

  // Starts a game with choice. The game that runs goes on until the new one
  // has started: one that cannot start (a file that is no plug-in, a level
  // that cannot be played) leaves it as it was, and the page says why.
  async function start(choice) {
    const number = ++starting;
    const previous = arena.state === 'running' ? game : null;
    let told = '';
    let started = false;
    let rovbot;
    try {
      rovbot = await samplePlugin();
    } catch (e) {
      say(text.failed + ' ' + e.message);
      arena.state = 'failed';
      return;
    }
    say(previous ? '' : text.loading);
    if (!previous) arena.state = 'loading';
    const settings = {
      arguments: gameArguments(choice),
      canvas: canvas,
      clockStart: params.has('seed') ? Number(params.get('seed')) : undefined,
      print: (line) => console.log(line),
      printErr: (line) => console.error(line),
      preRun: [(started_module) => {
        const files = started_module.FS;
        files.writeFile('/rovbot.wasm', rovbot);
        if (choice.plugin) {
          files.mkdirTree('/plugins');
          files.writeFile('/plugins/' + choice.plugin.name, choice.plugin.bytes);
        }
        if (choice.level) {
          files.mkdirTree('/levels');
          files.writeFile('/levels/' + choice.level.name, choice.level.bytes);
        }
      }],
      onMessage: (words) => { told = words; say(words); },
      onFrameShown: (n) => {
        if (number !== starting) return;
        if (!started) {
          started = true;
          // The new game is on the canvas: the old one is left behind.
          if (previous) previous._arena_leave();
          game = settings;
          chosen = choice;
          arena.state = 'running';
          ended.hidden = true;
          if (message.textContent === text.loading) say('');
          // A level that does not load shows a black page; the log says why.
          const failure = arena.log().split('\n').find((line) => line.startsWith('cannot load the level: '));
          if (failure) say(failure);
        }
        arena.framesShown = n;
        if (arena.onFrame) arena.onFrame(n);
      },
      onGameEnded: (code) => {
        if (number !== starting) return;
        if (!started && previous) {
          // Refused at its start: the game that ran goes on.
          say((told || text.failed) + '\n' + text.kept);
          return;
        }
        game = settings;
        arena.state = started && code === 0 ? 'ended' : 'failed';
        endedText.textContent = started ? text.ended : text.failed;
        if (!started) say(told || text.failed);
        ended.hidden = false;
        document.getElementById('restart').focus();
      },
    };
    arena.framesShown = previous ? arena.framesShown : 0;
    createArena(settings).catch((e) => {
      if (number !== starting) return;
      arena.state = 'failed';
      say(text.failed + ' ' + (e && e.message ? e.message : e));
    });
    canvas.focus();
  }

  async function readChosenFile(input, fallback) {
    const file = input.files && input.files[0];
    input.value = '';
    if (!file) return null;
    try {
      return { name: safeName(file.name, fallback), bytes: new Uint8Array(await file.arrayBuffer()) };
    } catch (e) {
      say(text.unreadable + file.name);
      return null;
    }
  }

  document.getElementById('plugin-file').addEventListener('change', async (event) => {
    const plugin = await readChosenFile(event.target, 'plugin.wasm');
    if (plugin) start({ plugin: plugin, level: chosen.level });
  });
  document.getElementById('level-file').addEventListener('change', async (event) => {
    const level = await readChosenFile(event.target, 'level.dat');
    if (level) start({ plugin: chosen.plugin, level: level });
  });
  document.getElementById('restart').addEventListener('click', () => start(chosen));
  document.getElementById('fullscreen').addEventListener('click', () => {
    const screen = document.getElementById('screen');
    if (screen.requestFullscreen) screen.requestFullscreen().then(() => canvas.focus(), () => {});
  });
  document.getElementById('log-link').addEventListener('click', (event) => {
    const link = event.currentTarget;
    const words = arena.log();
    if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([words], { type: 'text/plain;charset=utf-8' }));
    link.download = 'Log.txt';
  });
  // The game fits its picture to its box when the window is resized; the
  // box also changes when the lines above it do.
  if (window.ResizeObserver) {
    new ResizeObserver(() => window.dispatchEvent(new Event('resize'))).observe(document.getElementById('screen'));
  }
  canvas.addEventListener('mousedown', () => canvas.focus());
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  start(chosen);
})();
