import { describe, expect, it } from 'vitest';
import type { ImportWeek } from './schemeImportTables';
import {
  importButtonLabel,
  importedMessage,
  importWeeksInput,
  removeImportTopic,
  reviewSummary,
  templateMessage,
  updateImportTopic,
} from './schemeImportReview';

const WEEKS: ImportWeek[] = [
  {
    weekNumber: 1,
    topics: [
      { strand: 'Grammar', title: 'Nouns' },
      { strand: 'Reading', title: 'Poems' },
    ],
  },
  { weekNumber: 2, topics: [{ strand: null, title: 'Verbs', objective: '  doing words ' }] },
  { weekNumber: 2, topics: [{ strand: null, title: 'Verbs', objective: '   ' }] },
  { weekNumber: 3, topics: [] },
];

describe('the import review', () => {
  it('applies an edit or a removal to every row of that week number', () => {
    const edited = updateImportTopic(WEEKS, 2, 0, { title: '' });
    expect(edited.map((w) => w.topics[0]?.title)).toEqual(['Nouns', '', '', undefined]);
    expect(updateImportTopic(WEEKS, 1, 5, { title: 'x' })).toEqual(WEEKS);
    const removed = removeImportTopic(WEEKS, 1, 0);
    expect(removed[0].topics).toEqual([{ strand: 'Reading', title: 'Poems' }]);
    expect(removed.slice(1)).toEqual(WEEKS.slice(1));
  });

  it('sends the weeks that still have topics, an emptied title too, objectives trimmed or left out', () => {
    expect(importWeeksInput(updateImportTopic(WEEKS, 2, 0, { title: '' }))).toEqual([
      {
        weekNumber: 1,
        topics: [
          { strand: 'Grammar', title: 'Nouns' },
          { strand: 'Reading', title: 'Poems' },
        ],
      },
      { weekNumber: 2, topics: [{ strand: null, title: '', objective: 'doing words' }] },
      { weekNumber: 2, topics: [{ strand: null, title: '' }] },
    ]);
  });

  it.each([
    [reviewSummary('a.xlsx', WEEKS), 'a.xlsx — 4 topics across 4 weeks'],
    [reviewSummary('a.pdf', WEEKS.slice(1, 2)), 'a.pdf — 1 topic across 1 week'],
    [importButtonLabel(1), 'Import 1 Topic'],
    [importButtonLabel(0), 'Import 0 Topics'],
    [importedMessage(1), 'Imported 1 week.'],
    [importedMessage(9), 'Imported 9 weeks.'],
    [
      importedMessage(0),
      'Nothing was applied — the scheme may already have content, or every row was excluded as non-teaching.',
    ],
    [templateMessage(6), 'Filled 6 weeks from the national curriculum — no upload needed.'],
    [
      templateMessage(0),
      'No matching national curriculum found for this subject/class/term — upload a document instead.',
    ],
  ])('%j', (text, expected) => {
    expect(text).toBe(expected);
  });
});
