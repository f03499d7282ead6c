import { describe, expect, it } from 'vitest';
import {
  CARD_ACTION_TEXTS,
  cardSelection,
  classChoices,
  countPhrase,
  createCodesLabel,
  photoFailureText,
  photoProgressText,
  previewLabel,
  shownStaffRows,
  shownStudentRows,
  statusMessages,
  toggleAll,
  type PageStatus,
} from './cardPages';
import type { IdCard } from './cardText';

const student = (id: string, overrides: Partial<IdCard> = {}): IdCard => ({
  id,
  firstName: 'Ada',
  lastName: 'Obi',
  studentId: `S/${id}`,
  classSection: 'jss1a',
  classLabel: 'JSS 1 A',
  cardText: `CODE-${id}`,
  ...overrides,
});

const CARDS = [
  student('1'),
  student('2', { firstName: 'Bola', lastName: 'Ade' }),
  student('3', { cardText: null }),
  student('4', { classSection: 'jss2b', classLabel: 'JSS 2 B', firstName: 'Chidi' }),
  student('5', { classSection: 'jss10a', classLabel: 'JSS 10 A', cardText: null }),
];

describe('the class filter and the student search', () => {
  it('offers every class once, by label in number order, after "All classes"', () => {
    expect(classChoices([...CARDS, student('6', { classSection: 'x', classLabel: null })])).toEqual([
      ['', 'All classes'],
      ['x', 'Class'],
      ['jss1a', 'JSS 1 A'],
      ['jss2b', 'JSS 2 B'],
      ['jss10a', 'JSS 10 A'],
    ]);
  });

  it.each<[string, string, string, string[]]>([
    ['everyone', '', '', ['1', '2', '3', '4', '5']],
    ['one class', 'jss1a', '', ['1', '2', '3']],
    ['a name in any case, trimmed', '', '  BOLA ', ['2']],
    ['first and last name together', '', 'ada obi', ['1', '3', '5']],
    ['the admission number', '', 's/4', ['4']],
    ['a class and a search', 'jss2b', 'ada', []],
  ])('shows %s', (_, classSection, search, ids) => {
    expect(shownStudentRows(CARDS, classSection, search).map((c) => c.id)).toEqual(ids);
  });
});

describe('the staff search', () => {
  const staff = (id: string, roleLabel: string, departmentLabel: string, staffType = 'Teacher'): IdCard => ({
    id,
    kind: 'staff',
    title: 'Dr',
    firstName: 'Ngozi',
    lastName: 'Eze',
    roleLabel,
    departmentLabel,
    staffType,
    cardText: 'T',
  });
  const STAFF = [
    staff('head', 'Head of Department', 'Maths'),
    staff('maths', 'Maths Teacher', 'Sciences'),
    staff('bursar', 'Bursar', 'Finance', 'NonTeachingStaff'),
  ];

  it.each<[string, string, string, string[]]>([
    ['two words in two fields', '', 'head maths', ['head']],
    ['the same two words in the other order', '', 'maths head', ['head']],
    ['the title and a name', '', 'dr ngozi', ['head', 'maths', 'bursar']],
    ['a word no field holds', '', 'head library', []],
    ['teachers only', 'Teacher', '', ['head', 'maths']],
    ['non-teaching staff only', 'NonTeachingStaff', 'eze', ['bursar']],
  ])('finds %s', (_, staffType, search, ids) => {
    expect(shownStaffRows(STAFF, staffType, search).map((c) => c.id)).toEqual(ids);
  });
});

describe('the selection', () => {
  it('keeps the selected rows across a filter change; the preview takes those still shown, else every card shown', () => {
    const chosen = new Set(['1', '2']);
    const jss1a = cardSelection(shownStudentRows(CARDS, 'jss1a', ''), chosen);
    expect(jss1a.selected.map((c) => c.id)).toEqual(['1', '2']);
    expect(jss1a.target.map((c) => c.id)).toEqual(['1', '2']);
    expect(jss1a.allSelected).toBe(true);

    const jss2b = cardSelection(shownStudentRows(CARDS, 'jss2b', ''), chosen);
    expect(jss2b.selected).toEqual([]);
    expect(jss2b.target.map((c) => c.id)).toEqual(['4']);
    expect(jss2b.allSelected).toBe(false);

    // Back on all classes the two are still selected: the filter never dropped them.
    const all = cardSelection(CARDS, chosen);
    expect(all.target.map((c) => c.id)).toEqual(['1', '2']);
    expect(all.withoutCard.map((c) => c.id)).toEqual(['3', '5']);
    expect(all.allSelected).toBe(false);
  });

  it('ticks the header box over exactly the shown rows with a card, and unticking clears even hidden ones', () => {
    const shown = cardSelection(shownStudentRows(CARDS, 'jss1a', ''), new Set(['4']));
    expect([...toggleAll(true, shown)]).toEqual(['1', '2']);
    expect(toggleAll(false, shown).size).toBe(0);
    expect(cardSelection([student('3', { cardText: null })], new Set()).allSelected).toBe(false);
  });
});

describe('texts', () => {
  it.each<[string, string]>([
    [countPhrase(1, 'student'), '1 student'],
    [countPhrase(0, 'student'), '0 students'],
    [countPhrase(1, 'staff'), '1 staff member'],
    [countPhrase(3, 'staff'), '3 staff members'],
    [createCodesLabel(40, false), 'Create codes for 40 without a card'],
    [createCodesLabel(40, true), 'Creating codes…'],
    [previewLabel(2, true), 'Preview and download 2 selected cards'],
    [previewLabel(1, true), 'Preview and download 1 selected card'],
    [previewLabel(60, false), 'Preview and download 60 cards'],
    [CARD_ACTION_TEXTS.createAllBusy(1, 'student'), 'Creating card codes for 1 student…'],
    [
      CARD_ACTION_TEXTS.createAllDone(2, 'staff'),
      'Card codes created for 2 staff members. Preview and download their cards.',
    ],
    [CARD_ACTION_TEXTS.createOneBusy('Ada Obi'), 'Creating a card code for Ada Obi…'],
    [CARD_ACTION_TEXTS.replaceBusy('Ada Obi'), "Replacing Ada Obi's card…"],
    [
      CARD_ACTION_TEXTS.replaceQuestion('Ada Obi', 'student'),
      "Replace Ada Obi's card? The card they have now will stop working at the gate.",
    ],
    [
      CARD_ACTION_TEXTS.replaceQuestion('Mr Tunde Bakare', 'staff'),
      "Replace Mr Tunde Bakare's card? The code on the card they have now will stop matching them.",
    ],
    [photoProgressText(3, 10), 'Saving photos for offline use… 3 of 10'],
    [photoProgressText(10, 10), ''],
    [photoFailureText(0), ''],
    [photoFailureText(1), '1 photo could not be saved for offline use.'],
    [photoFailureText(2), '2 photos could not be saved for offline use.'],
  ])('%s', (text, expected) => {
    expect(text).toBe(expected);
  });
});

describe('the messages under the toolbar', () => {
  const base: PageStatus = {
    who: 'student',
    busyText: '',
    queryError: '',
    online: true,
    serverList: true,
    savedAt: '2026-12-01T09:30:00.000Z',
    photoStatus: '',
    loading: false,
    cards: 5,
    shown: 5,
  };
  const when = (iso: string) => `[${iso}]`;
  const saved = (lead: string) =>
    `${lead}Showing the cards saved on this computer on [2026-12-01T09:30:00.000Z]. A card replaced since then still shows its old code here.`;

  it.each<[string, Partial<PageStatus>, string[]]>([
    ['none when the list is shown', {}, []],
    [
      'every one in order',
      {
        busyText: 'Creating card codes for 2 students…',
        queryError: 'Network error',
        serverList: false,
        photoStatus: '1 photo could not be saved for offline use.',
        loading: true,
        cards: 0,
        shown: 0,
      },
      [
        'Creating card codes for 2 students… Please wait.',
        'Network error',
        saved('The server could not be reached. '),
        '1 photo could not be saved for offline use.',
        'Loading…',
      ],
    ],
    ['the saved copy offline', { online: false, serverList: false }, [saved('You are offline. ')]],
    [
      'offline with nothing saved',
      { online: false, serverList: false, savedAt: null, cards: 0, shown: 0 },
      ['You are offline and no cards are saved on this computer yet. Open this screen once with a connection.'],
    ],
    [
      'offline with no staff cards saved',
      { who: 'staff', online: false, serverList: false, savedAt: null, cards: 0, shown: 0 },
      ['You are offline and no staff cards are saved on this computer yet. Open this screen once with a connection.'],
    ],
    ['a search that leaves nobody', { shown: 0 }, ['No students found.']],
    ['an empty school online', { cards: 0, shown: 0, who: 'staff' }, ['No staff found.']],
    [
      'a failed query without cards',
      { queryError: 'Down', serverList: false, savedAt: null, cards: 0, shown: 0 },
      ['Down'],
    ],
  ])('%s', (_, change, texts) => {
    expect(statusMessages({ ...base, ...change }, when).map((m) => m.text)).toEqual(texts);
  });
});
