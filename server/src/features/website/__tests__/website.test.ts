import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';
import { websiteOf } from '../websiteRecords.js';

const FIELDS = `id enabled subdomain customDomains { domain status addedAt verifiedAt } publishedAt draftUpdatedAt
  hasUnpublishedChanges siteUrl previewUrl canChangeSettings
  draft { tagline mission coreValues heroSlides { id image heading } leadership { id name order }
    gallery { id title images { id url caption } } pages { id title slug inNav order } theme { primary font } }`;
const Q = {
  site: `query GetSchoolWebsite { schoolWebsite { ${FIELDS} } }`,
  save: `mutation SaveSchoolWebsiteDraft($input: SchoolWebsiteContentInput!) {
    saveSchoolWebsiteDraft(input: $input) { ${FIELDS} } }`,
  publish: `mutation PublishSchoolWebsite { publishSchoolWebsite { ${FIELDS} } }`,
  discard: `mutation DiscardSchoolWebsiteDraft { discardSchoolWebsiteDraft { ${FIELDS} } }`,
  settings: `mutation UpdateSchoolWebsiteSettings($input: SchoolWebsiteSettingsInput!) {
    updateSchoolWebsiteSettings(input: $input) { ${FIELDS} } }`,
  addDomain: `mutation AddSchoolWebsiteDomain($domain: String!) { addSchoolWebsiteDomain(domain: $domain) { ${FIELDS} } }`,
  removeDomain: `mutation RemoveSchoolWebsiteDomain($domain: String!) {
    removeSchoolWebsiteDomain(domain: $domain) { ${FIELDS} } }`,
  rotate: `mutation RotateSchoolWebsitePreviewToken { rotateSchoolWebsitePreviewToken { ${FIELDS} } }`,
};

type Who = 'admin' | 'teacher1' | 'teacher2' | 'staff';
let h: Harness;
const tokens = {} as Record<Who, string>;

const gql = (who: Who, query: string, variables: Record<string, unknown> = {}) => h.gql(query, variables, tokens[who]);
async function ok(who: Who, query: string, variables: Record<string, unknown> = {}) {
  const answer = await gql(who, query, variables);
  expect(answer.errors).toBeUndefined();
  return Object.values(answer.data as Record<string, any>)[0];
}
const site = (who: Who = 'admin') => ok(who, Q.site);

beforeAll(async () => {
  h = await startHarness();
  for (const who of ['admin', 'teacher1', 'teacher2', 'staff'] as const) tokens[who] = (await h.signIn(who)).token;
  await h.gql(
    'mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }',
    { staffId: (await h.signIn('teacher1')).id, permissions: ['MANAGE_WEBSITE'] },
    tokens.admin,
  );
});
afterAll(() => h.close());

describe('the demo school’s website', () => {
  it('is published, switched off, with one unpublished change and pictures served by this server', async () => {
    const demo = await site();
    expect(demo).toMatchObject({ enabled: false, hasUnpublishedChanges: true, canChangeSettings: true });
    expect(demo.publishedAt).toBeTruthy();
    expect(demo.siteUrl).toBe(`https://${demo.subdomain}.qen.site`);
    expect(demo.draft.coreValues).toHaveLength(3);
    expect(demo.draft.pages.map((p: { title: string }) => p.title)).toEqual(['School Rules']);
    const photos = demo.draft.gallery[0].images as Array<{ url: string }>;
    expect(photos).toHaveLength(6);
    const served = await fetch(photos[0].url);
    expect([served.status, served.headers.get('content-type')]).toEqual([200, 'image/png']);
  });
});

describe('saving, publishing and discarding', () => {
  it('merges only the keys sent and gives list items new ids', async () => {
    const before = await site();
    const saved = await ok('admin', Q.save, {
      input: { gallery: [{ title: 'Prize Giving', description: '', images: [{ url: '', caption: 'Cup' }] }] },
    });
    expect(saved.draft.pages).toEqual(before.draft.pages);
    expect(saved.draft.tagline).toBe(before.draft.tagline);
    const [album] = saved.draft.gallery;
    expect(album.id).toBeTruthy();
    expect(album.images[0].id).toBeTruthy();
    expect(album.id).not.toBe(before.draft.gallery[0].id);
    expect(saved.hasUnpublishedChanges).toBe(true);
  });

  it('publishes the draft, then discards a later change back to it', async () => {
    const published = await ok('admin', Q.publish);
    expect(published.hasUnpublishedChanges).toBe(false);
    const changed = await ok('admin', Q.save, { input: { tagline: 'Something new' } });
    expect(changed.hasUnpublishedChanges).toBe(true);
    const discarded = await ok('admin', Q.discard);
    expect(discarded).toMatchObject({ hasUnpublishedChanges: false, publishedAt: published.publishedAt });
    expect(discarded.draft.tagline).toBe(published.draft.tagline);
  });

  it.each([
    [
      'a list over its limit',
      { coreValues: Array.from({ length: 13 }, (_, i) => `Value ${i}`) },
      'at most 12 core values',
    ],
    ['a reserved page address', { pages: [{ title: 'Contact' }] }, '“/contact” is a built-in page'],
    [
      'two pages at one address',
      { pages: [{ title: 'School Rules' }, { title: 'x', slug: 'school-rules' }] },
      'Two pages',
    ],
    ['an album over its limit', { gallery: [{ title: 'A', images: Array(101).fill({ url: '' }) }] }, '100 photos'],
    ['a text over its limit', { tagline: 'x'.repeat(201) }, 'at most 200 characters'],
    ['a leader without a name', { leadership: [{ name: ' ' }] }, 'needs a name'],
    ['a colour in another form', { theme: { primary: '#12345' } }, 'Colours must look like #1f4e8c.'],
    ['a link that runs script', { heroSlides: [{ ctaHref: 'javascript:alert(1)' }] }, 'web addresses'],
  ])('refuses %s and keeps the draft', async (_, input, message) => {
    const before = await site();
    const answer = await gql('admin', Q.save, { input });
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
    expect(answer.errors![0].message).toContain(message);
    expect((await site()).draft).toEqual(before.draft);
  });

  it('refuses ids and keys the draft does not have', async () => {
    const answer = await gql('admin', Q.save, { input: { pages: [{ id: 'mine', title: 'Uniform' }] } });
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
  });
});

describe('who may do what', () => {
  it('lets a holder of MANAGE_WEBSITE edit and publish, but not change the settings', async () => {
    expect((await site('teacher1')).canChangeSettings).toBe(false);
    await ok('teacher1', Q.save, { input: { mission: 'Set by a teacher' } });
    expect((await ok('teacher1', Q.publish)).hasUnpublishedChanges).toBe(false);
    for (const [query, variables] of [
      [Q.settings, { input: { enabled: true } }],
      [Q.settings, { input: { subdomain: 'mine' } }],
      [Q.addDomain, { domain: 'teacher.example.org' }],
      [Q.removeDomain, { domain: 'teacher.example.org' }],
    ] as const) {
      expect(codeOf(await gql('teacher1', query, variables))).toBe('FORBIDDEN');
    }
    expect((await site()).enabled).toBe(false);
  });

  it.each(['teacher2', 'staff'] as const)('refuses %s, who lacks the key, every operation', async (who) => {
    for (const query of [Q.site, Q.publish, Q.discard, Q.rotate])
      expect(codeOf(await gql(who, query))).toBe('FORBIDDEN');
    expect(codeOf(await gql(who, Q.save, { input: { tagline: 'x' } }))).toBe('FORBIDDEN');
  });

  it('refuses a caller without a token', async () => {
    expect(codeOf(await h.gql(Q.site, {}, null))).toBe('UNAUTHENTICATED');
  });
});

describe('settings, domains and the preview', () => {
  it('switches the site on and moves it to a free address only', async () => {
    expect((await ok('admin', Q.settings, { input: { enabled: true } })).enabled).toBe(true);
    const other = websiteOf(h.server.services.storage, 'another-school');
    const taken = await gql('admin', Q.settings, { input: { subdomain: other.subdomain } });
    expect([codeOf(taken), taken.errors![0].message]).toEqual(['CONFLICT', 'That address is taken. Try another.']);
    for (const subdomain of ['Capitals', '-edge', 'x'.repeat(41), 'under_score']) {
      expect(codeOf(await gql('admin', Q.settings, { input: { subdomain } }))).toBe('BAD_USER_INPUT');
    }
    expect(codeOf(await gql('admin', Q.settings, { input: { enabled: false, subdomain: 'both' } }))).toBe(
      'BAD_USER_INPUT',
    );
    const moved = await ok('admin', Q.settings, { input: { subdomain: 'mirevald-college' } });
    expect(moved.siteUrl).toBe('https://mirevald-college.qen.site');
  });

  it('adds a domain waiting to connect, which the hosting service then marks, and removes it', async () => {
    const added = await ok('admin', Q.addDomain, { domain: ' WWW.Mirevald.EDU.ng ' });
    expect(added.customDomains).toMatchObject([{ domain: 'www.mirevald.edu.ng', status: 'PENDING', verifiedAt: null }]);
    const again = await gql('admin', Q.addDomain, { domain: 'www.mirevald.edu.ng' });
    expect(codeOf(again)).toBe('CONFLICT');
    const long = `${'a'.repeat(62)}.`.repeat(4) + 'ng';
    expect(long).toHaveLength(254);
    expect((await gql('admin', Q.addDomain, { domain: long })).errors![0].message).toContain('at most 253');
    expect(codeOf(await gql('admin', Q.addDomain, { domain: 'not a domain' }))).toBe('BAD_USER_INPUT');
    const marked = await fetch(`${h.server.controlUrl}/__test/website-domain`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ domain: 'www.mirevald.edu.ng', status: 'VERIFIED' }),
    });
    expect(marked.status).toBe(200);
    expect((await site()).customDomains[0]).toMatchObject({ status: 'VERIFIED', verifiedAt: expect.any(String) });
    expect((await ok('admin', Q.removeDomain, { domain: 'www.mirevald.edu.ng' })).customDomains).toEqual([]);
    expect(codeOf(await gql('admin', Q.removeDomain, { domain: 'www.mirevald.edu.ng' }))).toBe('NOT_FOUND');
  });

  it('answers the current preview address and 404 for one replaced', async () => {
    const old = (await site()).previewUrl as string;
    expect((await fetch(old)).status).toBe(200);
    const fresh = (await ok('teacher1', Q.rotate)).previewUrl as string;
    expect(fresh).not.toBe(old);
    expect([(await fetch(old)).status, (await fetch(fresh)).status]).toEqual([404, 200]);
  });
});
