import { describe, expect, it } from 'vitest';
import type { LessonNote } from '../types';
import {
  appendTranscript,
  htmlToSnippet,
  lessonNoteLabel,
  openFlagOf,
  toLocalLessonNote,
  writeForOptions,
} from './lessonNotes';

describe('lessonNoteLabel', () => {
  it.each([
    [{ weekNumber: null }, 'Whole term'],
    [{}, 'Whole term'],
    [{ weekNumber: 3 }, 'Week 3'],
  ])('%j is %s', (note, label) => expect(lessonNoteLabel(note)).toBe(label));
});

describe('htmlToSnippet', () => {
  it.each([
    ['<p>A</p><p>B</p>', 'A B'],
    ['<p>  Fractions\n and <strong>decimals</strong> </p>', 'Fractions and decimals'],
    // Markup alone reads as nothing, so the card says no notes were written.
    ['<p></p><p><br></p>', ''],
    ['', ''],
    [null, ''],
  ])('%j gives %j', (html, text) => expect(htmlToSnippet(html)).toBe(text));
});

describe('toLocalLessonNote', () => {
  const note: LessonNote = {
    id: 'n1',
    weekNumber: 2,
    content: '<p>x</p>',
    classSection: { id: 's1' },
    subject: { id: 'm' },
    term: { id: 't1' },
    schemeOfWorkWeek: null,
    hasOpenFlag: true,
    updatedAt: '2026-01-01T00:00:00.000Z',
  };

  it('keeps the references as ids, the flags as a list and the open flag as 1', () => {
    expect(toLocalLessonNote(note, 'school', 'teacher')).toMatchObject({
      id: 'n1',
      school: 'school',
      teacher: 'teacher',
      classSection: 's1',
      subject: 'm',
      term: 't1',
      schemeOfWorkWeek: null,
      weekNumber: 2,
      flags: [],
      hasOpenFlag: 1,
      attachment: null,
    });
  });

  it.each([
    ['an attachment without a url', { fileName: 'a.pdf', kind: 'PDF' }, null],
    ['an empty url', { url: '', fileName: 'a.pdf' }, null],
    [
      'one with a url',
      { url: 'https://s/uploads/lesson-notes/a.pdf' },
      { url: 'https://s/uploads/lesson-notes/a.pdf', fileName: null, kind: null },
    ],
  ])('keeps %s as %j', (_, attachment, kept) => {
    expect(toLocalLessonNote({ ...note, attachment }, null, null).attachment).toEqual(kept);
  });
});

describe('openFlagOf', () => {
  it.each([
    ['no flags at all', undefined, null],
    ['only resolved flags', [{ id: 'a', resolved: true }], null],
    ['the first unresolved', [{ id: 'a', resolved: true }, { id: 'b', resolved: false }, { id: 'c' }], 'b'],
  ])('finds %s', (_, flags, id) => expect(openFlagOf({ flags })?.id ?? null).toBe(id));
});

describe('writeForOptions', () => {
  const weeks = (numbers: number[]) => numbers.map((weekNumber) => ({ weekNumber }));
  const all = Array.from({ length: 15 }, (_, i) => i + 1);

  it.each([
    ['nothing written', [], 16, ['term', 'The whole term']],
    ['the whole term written', [{ weekNumber: null }], 15, ['1', 'Week 1']],
    ['weeks 1 and 2 written', weeks([1, 2]), 14, ['term', 'The whole term']],
    ['the whole term and weeks 1 to 15 written', [{ weekNumber: null }, ...weeks(all)], 0, undefined],
  ])('offers the free weeks with %s', (_, notes, count, first) => {
    const options = writeForOptions(notes);
    expect(options).toHaveLength(count);
    expect(options[0]).toEqual(first);
  });

  it('never offers a week past 15', () => {
    expect(writeForOptions(weeks(all.slice(0, 14))).map(([value]) => value)).toEqual(['term', '15']);
  });
});

describe('appendTranscript', () => {
  it.each([
    ['an empty note', '', 'Fractions', '<p>Fractions</p>'],
    ['an editor left empty', '<p></p>', 'Fractions', '<p>Fractions</p>'],
    ['a written note', '<p>Intro</p>', 'Then practice', '<p>Intro</p><p>Then practice</p>'],
    [
      'markup spoken as text',
      '',
      'x < y & <script>alert(1)</script>',
      '<p>x &lt; y &amp; &lt;script&gt;alert(1)&lt;/script&gt;</p>',
    ],
    ['silence', '<p>Intro</p>', '  ', '<p>Intro</p>'],
  ])('appends to %s', (_, html, transcript, result) => expect(appendTranscript(html, transcript)).toBe(result));
});
