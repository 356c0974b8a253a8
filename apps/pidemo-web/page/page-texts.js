// The page's own words in its two languages: the elements with a
// data-text attribute take the text of that name, and the script builds its
// messages from the functions. The screen, its panel and the status line's
// run facts are the program's and stay as they are.
'use strict';

// A run's points and estimate as the page says them in `language`.
function spokenFacts(language, total, estimate) {
  const locale = language === 'pl' ? 'pl-PL' : 'en-US';
  return {
    count: total,
    total: total.toLocaleString(locale),
    estimate: Number.isFinite(estimate) ?
        estimate.toLocaleString(locale, {minimumFractionDigits: 5, maximumFractionDigits: 5}) :
        '-',
  };
}

// Polish counts: 1 punkt, 2-4 punkty (not 12-14), else punktów.
function polishPoints(count) {
  if (count === 1) return 'punkt';
  const [tens, ones] = [count % 100, count % 10];
  return ones >= 2 && ones <= 4 && (tens < 12 || tens > 14) ? 'punkty' : 'punktów';
}

const kPageTexts = {
  en: {
    heading: 'Pi from random points',
    runHeading: 'The demonstration',
    stop: 'Stop', end: 'End', pause: 'Pause', resume: 'Resume', slower: 'Slower',
    faster: 'Faster', fullSpeed: 'Full speed', screenshot: 'Screenshot',
    fullScreen: 'Full screen', again: 'Run again',
    seed: 'Seed', source: 'Source', start: 'Start', sourceOriginal: 'original',
    sourceFair: 'fair', sourceHalton: 'Halton', thisRun: 'This run:',
    helpHeading: 'Keys and parameters',
    helpTouch: 'No keyboard? Tap the screen to stop the sampling and tap it again to end the ' +
        'run; each button does what its key does.',
    helpKeys: 'Any character key (letters, digits, Enter, Esc, Space) stops the sampling; a ' +
        'second one ends the run. Tab moves between the page\'s controls (Ctrl+I is the ' +
        'run\'s Tab). Cursor and function keys do nothing. Ctrl+Pause is ' +
        'Ctrl+Break. Ctrl+F11 and Ctrl+F12 make the pace slower and faster (from the growing ' +
        'pace at the start, Ctrl+F12 goes at full speed), Alt+Pause pauses, Ctrl+F5 saves a ' +
        'screenshot, F11 shows the screen alone.',
    helpParameters: 'Parameters:',
    languages: 'Language',
    controls: 'Controls',
    valueMeanings: ['points in the circle', 'points in the square', 'the value of Pi',
                    'the approximation of Pi', 'the error'],
    screenLabel: (facts) => `The demonstration's screen: a square with a circle inside, ` +
        `${facts.total} random points so far, estimate ${facts.estimate}. ` +
        (facts.ended ? 'The run has ended.' : facts.stopped ?
             'Stopped: a key or a tap ends the run.' :
             'A key or a tap stops the sampling.'),
    chartLabel: 'The estimate against the points so far, on a logarithmic axis, with lines ' +
        'at Pi and where this source settles',
    announce: (facts) => `${facts.total} points, estimate ${facts.estimate}` +
        (facts.stopped ? ', stopped' : ''),
    ended: (status, why) => `Ended with exit status ${status}: ${why}`,
    endedBy: {0: 'the second key', 255: 'Ctrl+Break'},
    points: (text) => `${text} points`,
    answered: {'orbit tables': 'answered from the orbit tables', 'sampled': 'every point sampled'},
    chart: {points: 'points (logarithmic)', estimate: 'estimate', pi: 'Pi',
            longRun: 'long run: where this source settles', value: '16 × inside / total',
            runLongRun: (name) => `${name}: long run`},
    compareHeading: 'Three sources side by side',
    compareNote: 'The same seed and pace for the original, fair and Halton sources; the ' +
        'buttons and keys act on all three.',
    sourceNames: {original: 'original', fair: 'fair', halton: 'Halton'},
    frameTitle: (name) => `The screen of the ${name} source`,
    compareLink: 'Compare the three sources side by side',
  },
  pl: {
    heading: 'Pi z losowych punktów',
    runHeading: 'Pokaz',
    stop: 'Zatrzymaj', end: 'Zakończ', pause: 'Wstrzymaj', resume: 'Wznów',
    slower: 'Wolniej', faster: 'Szybciej', fullSpeed: 'Pełna szybkość',
    screenshot: 'Zrzut ekranu',
    fullScreen: 'Pełny ekran', again: 'Jeszcze raz', seed: 'Ziarno', source: 'Źródło',
    start: 'Uruchom', sourceOriginal: 'oryginalne', sourceFair: 'fair (równomierne)',
    sourceHalton: 'Halton', thisRun: 'Ten przebieg:',
    helpHeading: 'Klawisze i parametry',
    helpTouch: 'Nie masz klawiatury? Dotknij ekranu, aby zatrzymać losowanie, i dotknij ' +
        'go ponownie, aby zakończyć; każdy przycisk robi to samo co jego klawisz.',
    helpKeys: 'Dowolny klawisz znaku (litery, cyfry, Enter, Esc, spacja) zatrzymuje ' +
        'losowanie, drugi kończy przebieg. Tab przechodzi między elementami strony ' +
        '(Tab przebiegu to Ctrl+I). Klawisze kursora i funkcyjne nic nie robią. ' +
        'Ctrl+Pause to Ctrl+Break. Ctrl+F11 i Ctrl+F12 zwalniają i przyspieszają (z rosnącego ' +
        'tempa na początku Ctrl+F12 przechodzi na pełną szybkość), ' +
        'Alt+Pause wstrzymuje, Ctrl+F5 zapisuje zrzut ekranu, F11 pokazuje sam ekran.',
    helpParameters: 'Parametry:',
    languages: 'Język',
    controls: 'Sterowanie',
    valueMeanings: ['punkty w kole', 'punkty w kwadracie', 'wartość Pi', 'przybliżenie Pi',
                    'błąd'],
    screenLabel: (facts) => `Ekran pokazu: kwadrat z kołem w środku, dotąd ${facts.total} ` +
        `losowych ${polishPoints(facts.count)}, przybliżenie ${facts.estimate}. ` +
        (facts.ended ? 'Przebieg się zakończył.' : facts.stopped ?
             'Zatrzymany: klawisz lub dotknięcie kończy przebieg.' :
             'Klawisz lub dotknięcie zatrzymuje losowanie.'),
    chartLabel: 'Przybliżenie w zależności od liczby punktów, na osi logarytmicznej, ' +
        'z liniami na wysokości Pi i wartości, do której dąży to źródło',
    announce: (facts) =>
        `${facts.total} ${polishPoints(facts.count)}, przybliżenie ${facts.estimate}` +
        (facts.stopped ? ', zatrzymany' : ''),
    ended: (status, why) => `Zakończono z kodem wyjścia ${status}: ${why}`,
    endedBy: {0: 'drugi klawisz', 255: 'Ctrl+Break'},
    points: (text, count) => `${text} ${polishPoints(count)}`,
    answered: {'orbit tables': 'odpowiedź z tablic orbity', 'sampled': 'każdy punkt wylosowany'},
    chart: {points: 'punkty (skala logarytmiczna)', estimate: 'przybliżenie', pi: 'Pi',
            longRun: 'granica: do czego dąży to źródło', value: '16 × w kole / wszystkie',
            runLongRun: (name) => `${name}: granica`},
    compareHeading: 'Trzy źródła obok siebie',
    compareNote: 'To samo ziarno i tempo dla źródeł oryginalnego, fair i Haltona; przyciski ' +
        'i klawisze działają na wszystkie trzy.',
    sourceNames: {original: 'oryginalne', fair: 'fair', halton: 'Halton'},
    frameTitle: (name) => `Ekran źródła: ${name}`,
    compareLink: 'Porównaj trzy źródła obok siebie',
  },
};
