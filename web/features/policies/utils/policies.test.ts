import { describe, expect, it } from 'vitest';
import {
  canSave,
  formOf,
  movedNames,
  openableLink,
  pdfFileProblem,
  policyCountText,
  policyValues,
  renameTo,
  visiblePolicies,
  type PolicyForm,
  type PolicyRecord,
} from './policies';

const form = (fields: Partial<PolicyForm> = {}): PolicyForm => ({
  ...formOf(null),
  title: 'Uniform',
  category: 'Conduct',
  bodyHtml: '<p>Tidy</p>',
  ...fields,
});
const categories = ['Academic', 'Conduct', 'Safety'].map((name, order) => ({ name, isVisible: true, order }));

describe('the chosen file', () => {
  it.each([
    ['REPORT.PDF with an empty type', { name: 'REPORT.PDF', type: '', size: 10 }, null],
    ['a PDF by its type whatever its name', { name: 'scan', type: 'application/pdf', size: 10 }, null],
    ['exactly the limit', { name: 'a.pdf', type: 'application/pdf', size: 10_485_760 }, null],
    [
      'one byte over the limit',
      { name: 'a.pdf', type: 'application/pdf', size: 10_485_761 },
      'PDF is too large — the limit is 10MB.',
    ],
    ['a Word file', { name: 'policy.docx', type: 'application/msword', size: 10 }, 'Please choose a PDF file.'],
  ])('%s', (_, file, problem) => {
    expect(pdfFileProblem(file)).toBe(problem);
  });
});

describe('what a save sends', () => {
  it.each([
    ['"Order" typed as text saves 0', form({ order: 'first' }), { order: 0 }],
    ['a number typed saves that number', form({ order: '3' }), { order: 3 }],
    ['the title is trimmed', form({ title: '  Uniform  ' }), { title: 'Uniform' }],
    [
      'switching from PDF to rich text sends null for the file fields',
      form({
        ...formOf({ id: 'p1', contentType: 'PDF', pdfUrl: 'http://s/a.pdf', pdfFileName: 'a.pdf' }),
        title: 'T',
        category: 'Conduct',
        contentType: 'TEXT',
        bodyHtml: '<p>x</p>',
      }),
      { contentType: 'TEXT', bodyHtml: '<p>x</p>', pdfUrl: null, pdfFileName: null },
    ],
    [
      'a PDF policy sends no rich text',
      form({ contentType: 'PDF', pdfUrl: 'http://s/a.pdf', pdfFileName: 'a.pdf' }),
      { bodyHtml: null, pdfUrl: 'http://s/a.pdf', pdfFileName: 'a.pdf' },
    ],
  ])('%s', (_, values, sent) => {
    expect(policyValues(values)).toMatchObject(sent);
  });

  it.each([
    ['a complete rich-text policy', form(), true],
    ['a blank title', form({ title: '  ' }), false],
    ['no category', form({ category: '' }), false],
    ['rich text that shows nothing', form({ bodyHtml: '<p>&nbsp;</p>' }), false],
    ['a PDF policy without its file', form({ contentType: 'PDF' }), false],
    ['a PDF policy with its file', form({ contentType: 'PDF', pdfUrl: 'http://s/a.pdf' }), true],
  ])('may save %s: %s', (_, values, allowed) => {
    expect(canSave(values)).toBe(allowed);
  });

  it('loads an edited policy: content type TEXT when missing, order from the local column first', () => {
    expect(formOf({ id: 'p', title: 'A', category: 'C', sortOrder: 4, order: 2, isPublished: 0 })).toMatchObject({
      contentType: 'TEXT',
      order: '4',
      isPublished: false,
    });
    expect(formOf({ id: 'p', isPublished: null })).toMatchObject({ isPublished: true, order: '0' });
  });
});

describe('category actions', () => {
  it.each([
    ['moving the second up swaps the two', 1, -1, ['Conduct', 'Academic', 'Safety']],
    ['moving the first down swaps the two', 0, 1, ['Conduct', 'Academic', 'Safety']],
    ['moving the first up is impossible', 0, -1, null],
    ['moving the last down is impossible', 2, 1, null],
  ] as const)('%s', (_, index, step, names) => {
    expect(movedNames(categories, index, step)).toEqual(names);
  });

  it.each([
    ['the same name', 'Conduct', null],
    ['the same name with spaces', '  Conduct ', null],
    ['a blank name', '   ', null],
    ['a new name, trimmed', ' Behaviour ', 'Behaviour'],
  ])('renaming to %s', (_, typed, sent) => {
    expect(renameTo('Conduct', typed)).toBe(sent);
  });
});

describe('the list', () => {
  const policies: PolicyRecord[] = [
    { id: '1', title: 'Uniform', category: 'Conduct', order: 2 },
    { id: '2', title: 'Code of Conduct', category: 'Conduct', sortOrder: 1 },
    { id: '3', title: 'Homework', category: 'Academic' },
    { id: '4', title: 'Old uniform', category: 'Conduct', _deleted: 1 },
  ];
  it.each([
    ['all, by category then order, without deleted ones', '', '', ['3', '2', '1']],
    ['one category', 'Conduct', '', ['2', '1']],
    ['a search in any case', '', 'UNIF', ['1']],
  ])('%s', (_, category, search, ids) => {
    expect(visiblePolicies(policies, { category, search }).map((p) => p.id)).toEqual(ids);
  });

  it.each([
    [1, '', '1 policy'],
    [2, 'Conduct', '2 policies in Conduct'],
  ])('counts %i policies', (count, category, text) => {
    expect(policyCountText(count, category)).toBe(text);
  });
});

describe('the address "Open" goes to', () => {
  it.each([
    ['a web address as it is', 'https://s/uploads/policies/a.pdf', 'https://s/uploads/policies/a.pdf'],
    [
      'a server path on the school server',
      '/uploads/policies/a.pdf',
      'https://school.example/api/uploads/policies/a.pdf',
    ],
    ['a script address: nothing', 'javascript:alert(1)', null],
    ['another host without a scheme: nothing', '//evil.example/a.pdf', null],
  ])('%s', (_, link, opened) => {
    expect(openableLink(link, 'https://school.example/api/')).toBe(opened);
  });
});
