import { describe, expect, it } from 'vitest';
import {
  mergeFilters,
  nationalImportMessage,
  parseTopicCsv,
  topicDetails,
  validRowsText,
  type CurriculumTopic,
} from './curriculumLibrary';

describe('parseTopicCsv', () => {
  it.each([
    [
      'a header row skipped',
      'Title, Objective\nFractions, Add and subtract',
      [{ title: 'Fractions', objective: 'Add and subtract' }],
    ],
    ['a header in any case', 'TITLE,objective\nDecimals', [{ title: 'Decimals' }]],
    ['a title alone has no objective', 'Fractions', [{ title: 'Fractions' }]],
    ['blank lines ignored', '\n  \nRatio, share\n\n', [{ title: 'Ratio', objective: 'share' }]],
    ['a line starting with a comma dropped', ', orphan objective\nAngles', [{ title: 'Angles' }]],
    ['CR LF line ends', 'Sets, sort\r\nGraphs\r\n', [{ title: 'Sets', objective: 'sort' }, { title: 'Graphs' }]],
    ['only the first comma splits', 'Area, length, width', [{ title: 'Area', objective: 'length, width' }]],
    [
      'a quoted title keeps its comma',
      '"Fractions, decimals",Compare them',
      [{ title: 'Fractions, decimals', objective: 'Compare them' }],
    ],
    [
      'quoted cells as spreadsheets write them, doubled quotes and all',
      'Title,Objective\r\n"Ratio, ""part"" and whole","Share, compare"\r\n',
      [{ title: 'Ratio, "part" and whole', objective: 'Share, compare' }],
    ],
    ['a quoted title alone', '"Sets, Venn diagrams"', [{ title: 'Sets, Venn diagrams' }]],
    ['a quoted header', '"Title","Objective"\nAngles', [{ title: 'Angles' }]],
    [
      'a line break inside quotes stays in the cell',
      '"Lines","Draw\nmeasure"',
      [{ title: 'Lines', objective: 'Draw\nmeasure' }],
    ],
    [
      'unquoted, everything after the first comma is the objective',
      'Fractions, Add and subtract, more',
      [{ title: 'Fractions', objective: 'Add and subtract, more' }],
    ],
    ['a blank-only line ignored', 'Ratio\n   \nAngles', [{ title: 'Ratio' }, { title: 'Angles' }]],
    ['a word merely starting with "title" is not a header', 'Titles of books', [{ title: 'Titles of books' }]],
    ['only a header gives nothing', 'title, objective\n', []],
  ])('%s', (_, text, rows) => {
    expect(parseTopicCsv(text)).toEqual(rows);
  });
});

const topic = (over: Partial<CurriculumTopic> = {}): CurriculumTopic => ({
  id: 't1',
  title: 'Fractions',
  status: 'APPROVED',
  classGrade: 2,
  subject: { id: 's1', name: 'Mathematics' },
  ...over,
});

describe('the library’s texts', () => {
  it.each([
    ['class name, no contributor, no uses', topic({ classGradeName: 'JSS 3' }), 'Mathematics · JSS 3'],
    ['no class name: its number', topic(), 'Mathematics · Grade 2'],
    [
      'a contributor and one use',
      topic({ contributedBy: { id: 'x', firstName: 'Musa', lastName: 'Ibrahim' }, usageCount: 1 }),
      'Mathematics · Grade 2 · By Musa Ibrahim · 1 use',
    ],
    ['several uses', topic({ usageCount: 3 }), 'Mathematics · Grade 2 · 3 uses'],
  ])('a topic’s details: %s', (_, t, text) => {
    expect(topicDetails(t)).toBe(text);
  });

  it.each([
    [1, '1 topics from the national curriculum are now in your library for Mathematics — JSS 2.'],
    [6, '6 topics from the national curriculum are now in your library for Mathematics — JSS 2.'],
    [0, 'No national curriculum found for Mathematics — JSS 2. Use Bulk Import (CSV) instead.'],
  ])('the national import of %i topics', (count, text) => {
    expect(nationalImportMessage(count, 'Mathematics', 'JSS 2')).toBe(text);
  });

  it.each([
    [0, '0 valid rows ready to import.'],
    [1, '1 valid row ready to import.'],
    [3, '3 valid rows ready to import.'],
  ])('%i rows ready', (count, text) => {
    expect(validRowsText(count)).toBe(text);
  });
});

describe('mergeFilters', () => {
  it.each([
    ['adds a filter', {}, { status: 'APPROVED' }, { status: 'APPROVED' }],
    ['an emptied choice removes it', { status: 'APPROVED', search: 'x' }, { status: '' }, { search: 'x' }],
    ['an emptied grade removes it', { classGrade: 0 }, { classGrade: undefined }, {}],
    ['grade 0 is a choice', {}, { classGrade: 0 }, { classGrade: 0 }],
  ])('%s', (_, filters, change, merged) => {
    expect(mergeFilters(filters, change)).toEqual(merged);
  });
});
