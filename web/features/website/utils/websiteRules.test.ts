import { extraPagesProblem, pageAddress } from '@qen/contract';
import { describe, expect, it } from 'vitest';
import { toContentInput } from './toContentInput';
import { domainStatusPill } from './websiteTables';
import {
  addCoreValue,
  colourProblem,
  mainColourFallback,
  moveItem,
  photosToUpload,
  typedSubdomain,
} from './websiteRules';

describe('page addresses', () => {
  it.each([
    ['Événements', 'evenements'],
    ['  School Rules!! ', 'school-rules'],
    ['PTA & Parents’ Forum', 'pta-parents-forum'],
    ['?!…', ''],
    ['x'.repeat(70), 'x'.repeat(60)],
  ])('%s → "%s"', (text, address) => {
    expect(pageAddress(text)).toBe(address);
  });

  it.each([
    ['a page with an empty slug takes its title', [{ title: 'Événements', slug: '' }], null],
    ['a blank title', [{ title: 'Uniform' }, { title: '  ' }], 'Page 2 needs a title.'],
    ['a title of punctuation only', [{ title: '?!', slug: '' }], '“?!” needs an address with letters or numbers.'],
    ['a built-in page', [{ title: 'Contact', slug: '' }], '“/contact” is a built-in page. Choose another address.'],
    [
      'a slug on a built-in page',
      [{ title: 'Our news', slug: 'News' }],
      '“/news” is a built-in page. Choose another address.',
    ],
    [
      'two pages at one address',
      [
        { title: 'School Rules', slug: '' },
        { title: 'Rules', slug: 'school-rules' },
      ],
      'Two pages use the address “/school-rules”.',
    ],
    [
      'the first problem in list order',
      [{ title: 'Contact' }, { title: '' }],
      '“/contact” is a built-in page. Choose another address.',
    ],
  ])('%s', (_, pages, problem) => {
    expect(extraPagesProblem(pages)).toBe(problem);
  });
});

describe('toContentInput', () => {
  it('drops id and __typename at every depth and keeps everything else', () => {
    const value = {
      __typename: 'SchoolWebsiteContent',
      tagline: 'Hi',
      coreValues: ['Integrity'],
      gallery: [
        { id: 'a1', __typename: 'WebsiteAlbum', title: 'Day', images: [{ id: 'p1', url: '/u.png', caption: '' }] },
      ],
      welcome: { __typename: 'WebsiteWelcome', name: 'Ada', photo: null },
      pages: [{ id: 'g', title: 'Rules', inNav: false, order: 0 }],
    };
    expect(toContentInput(value)).toEqual({
      tagline: 'Hi',
      coreValues: ['Integrity'],
      gallery: [{ title: 'Day', images: [{ url: '/u.png', caption: '' }] }],
      welcome: { name: 'Ada', photo: null },
      pages: [{ title: 'Rules', inNav: false, order: 0 }],
    });
    expect(value.gallery[0].id).toBe('a1');
  });
});

describe('the address and colour fields', () => {
  it.each([
    ['Green Field!', 'greenfield'],
    ['St. Mary-s 2', 'stmary-s2'],
  ])('typing %s leaves %s', (typed, kept) => {
    expect(typedSubdomain(typed)).toBe(kept);
  });

  it.each([
    ['#0000FF', '#1f4e8c'],
    ['#0000ff', '#1f4e8c'],
    ['#0a7f3c', '#0a7f3c'],
    ['#12345', '#1f4e8c'],
    [undefined, '#1f4e8c'],
  ])('a branding colour %s gives the main colour fallback %s', (themeColor, fallback) => {
    expect(mainColourFallback(themeColor)).toBe(fallback);
  });

  it.each([
    [['', ''], null],
    [['#1F4E8C', '#e0a526'], null],
    [['#12345', ''], 'Colours must look like #1f4e8c.'],
    [['', 'blue'], 'Colours must look like #1f4e8c.'],
  ])('colours %j: %s', (colours, problem) => {
    expect(colourProblem(...colours)).toBe(problem);
  });
});

describe('lists', () => {
  it.each([
    [0, 2, ['b', 'c', 'a']],
    [2, 1, ['a', 'c', 'b']],
    [1, 1, ['a', 'b', 'c']],
    [0, 3, ['a', 'b', 'c']],
  ])('moving the item at %i to %i', (from, to, list) => {
    expect(moveItem(['a', 'b', 'c'], from, to)).toEqual(list);
  });

  const twelve = Array.from({ length: 12 }, (_, i) => `Value ${i + 1}`);
  it.each([
    ['a new value, trimmed', ['Integrity'], '  Service ', ['Integrity', 'Service']],
    ['a repeated value', ['Integrity'], 'Integrity', ['Integrity']],
    ['blank text', ['Integrity'], '   ', ['Integrity']],
    ['a 13th value', twelve, 'Thirteen', twelve],
  ])('core values: %s', (_, values, typed, after) => {
    expect(addCoreValue(values, typed)).toEqual(after);
  });

  it.each([
    [10, 95, 5],
    [3, 0, 3],
    [4, 100, 0],
  ])('%i photos chosen for an album of %i: the first %i go', (chosen, inAlbum, taken) => {
    const files = Array.from({ length: chosen }, (_, i) => i);
    expect(photosToUpload(files, inAlbum)).toEqual(files.slice(0, taken));
  });
});

describe('domain status pills', () => {
  it.each([
    ['PENDING', ['Waiting to connect', 'warn']],
    ['VERIFIED', ['Connected', 'ok']],
    ['REJECTED', ["Couldn't connect", 'bad']],
    ['CHECKING', ['CHECKING', 'ok']],
  ])('%s', (status, pill) => {
    expect(domainStatusPill(status)).toEqual(pill);
  });
});
