import {
  DOMAIN_STATUSES,
  WEBSITE_FONT_KEYS,
  WEBSITE_LAYOUT_KEYS,
  WEBSITE_SECTION_KEYS,
  WEBSITE_SOCIAL_KEYS,
} from '@qen/contract';
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { forbidden } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { requirePermission } from '../permissions/index.js';
import {
  PREVIEW_PATH,
  WEBSITE_HOST,
  addDomain,
  discardDraft,
  hasUnpublishedChanges,
  publish,
  removeDomain,
  rotatePreviewToken,
  saveDraft,
  shownContent,
  updateSettings,
  websiteOf,
  type WebsiteContent,
  type WebsiteData,
} from './websiteRecords.js';

import { schoolNow } from '../../shared/schoolDay.js';
import {
  generateResultPins,
  resultPinBatches,
  resultPins,
  setResultPinBatchActive,
  type GenerateInput,
} from './resultPins.js';
import {
  SUBMISSION_STATUSES,
  SUBMISSION_TYPES,
  submissionsPage,
  updateSubmission,
  type SubmissionStatus,
  type SubmissionType,
} from './siteSubmissions.js';
import { WEBSITE_ITEM_KINDS, setWebsiteVisibility, websiteItems, type WebsiteItemKind } from './websiteItems.js';

const strings = (keys: readonly string[]) => keys.map((k) => `${k}: String`).join(', ');
const flags = (keys: readonly string[]) => keys.map((k) => `${k}: Boolean`).join(', ');

/** The content's shape, once as output types and once as inputs (`In` suffix, no ids). */
function contentTypes(kind: 'type' | 'input', suffix: string, id: string): string {
  return `
${kind} WebsiteHeroSlide${suffix} { ${id}image: String, heading: String, subheading: String, ctaLabel: String, ctaHref: String }
${kind} WebsiteWelcome${suffix} { name: String, title: String, photo: String, messageHtml: String }
${kind} WebsiteLeader${suffix} { ${id}name: String, title: String, photo: String, bioHtml: String, order: Int }
${kind} WebsitePhoto${suffix} { ${id}url: String, caption: String }
${kind} WebsiteAlbum${suffix} { ${id}title: String, description: String, images: [WebsitePhoto${suffix}!] }
${kind} WebsiteAdmissions${suffix} { isOpen: Boolean, processHtml: String, requirementsHtml: String, showFees: Boolean }
${kind} WebsitePage${suffix} { ${id}slug: String, title: String, bodyHtml: String, inNav: Boolean, order: Int }
${kind} WebsiteContact${suffix} { email: String, phone: String, whatsapp: String, officeHours: String }
${kind} WebsiteSocials${suffix} { ${strings(WEBSITE_SOCIAL_KEYS)} }
${kind} WebsiteSections${suffix} { ${flags(WEBSITE_SECTION_KEYS)} }
${kind} WebsiteTheme${suffix} { primary: String, secondary: String, font: WebsiteFont, layout: WebsiteLayout }
${kind} WebsiteSeo${suffix} { title: String, description: String, ogImage: String }
${kind} SchoolWebsiteContent${suffix} {
  tagline: String, heroSlides: [WebsiteHeroSlide${suffix}!], welcome: WebsiteWelcome${suffix},
  aboutHtml: String, historyHtml: String, anthemHtml: String, academicsHtml: String,
  mission: String, vision: String, coreValues: [String!], leadership: [WebsiteLeader${suffix}!],
  gallery: [WebsiteAlbum${suffix}!], admissions: WebsiteAdmissions${suffix}, pages: [WebsitePage${suffix}!],
  contact: WebsiteContact${suffix}, socials: WebsiteSocials${suffix}, sections: WebsiteSections${suffix},
  theme: WebsiteTheme${suffix}, seo: WebsiteSeo${suffix}
}`;
}

const typeDefs = `
enum WebsiteFont { ${WEBSITE_FONT_KEYS.join(' ')} }
enum WebsiteLayout { ${WEBSITE_LAYOUT_KEYS.join(' ')} }
enum WebsiteDomainStatus { ${DOMAIN_STATUSES.join(' ')} }
${contentTypes('type', '', 'id: ID!, ')}
"A draft's keys to change; the others stay. Ids of list items are the server's."
${contentTypes('input', 'In', '')}
input SchoolWebsiteContentInput {
  tagline: String, heroSlides: [WebsiteHeroSlideIn!], welcome: WebsiteWelcomeIn,
  aboutHtml: String, historyHtml: String, anthemHtml: String, academicsHtml: String,
  mission: String, vision: String, coreValues: [String!], leadership: [WebsiteLeaderIn!],
  gallery: [WebsiteAlbumIn!], admissions: WebsiteAdmissionsIn, pages: [WebsitePageIn!],
  contact: WebsiteContactIn, socials: WebsiteSocialsIn, sections: WebsiteSectionsIn,
  theme: WebsiteThemeIn, seo: WebsiteSeoIn
}
"One key a call: the switch, or the address on the hosting service."
input SchoolWebsiteSettingsInput { enabled: Boolean, subdomain: String }
type WebsiteDomain { domain: String!, status: WebsiteDomainStatus!, addedAt: DateTime, verifiedAt: DateTime }
"The school's public website: the draft it edits and what visitors see. Status fields are the server's."
type SchoolWebsite {
  id: ID!, enabled: Boolean!, subdomain: String, customDomains: [WebsiteDomain!]!, draft: SchoolWebsiteContent,
  publishedAt: DateTime, draftUpdatedAt: DateTime, hasUnpublishedChanges: Boolean!, siteUrl: String,
  previewUrl: String, canChangeSettings: Boolean!
}
extend type Query { schoolWebsite: SchoolWebsite! }

enum WebsiteItemKind { ${WEBSITE_ITEM_KINDS.join(' ')} }
"One of the school's own records as the public site may show it; hidden until switched on."
type WebsiteItem { id: ID!, kind: WebsiteItemKind!, title: String!, subtitle: String, image: String, date: String, isPublic: Boolean! }
enum SchoolSiteSubmissionType { ${SUBMISSION_TYPES.join(' ')} }
enum SchoolSiteSubmissionStatus { ${SUBMISSION_STATUSES.join(' ')} }
"An application or message sent through the public site's forms. Only status and staffNote are the school's to set."
type SchoolSiteSubmission {
  id: ID!, type: SchoolSiteSubmissionType!, name: String, email: String, phone: String, subject: String, message: String,
  childFirstName: String, childLastName: String, childDob: String, childSex: String, classSought: String,
  previousSchool: String, status: SchoolSiteSubmissionStatus!, staffNote: String, createdAt: String!
}
type SchoolSiteSubmissionPage { total: Int!, newCount: Int!, page: Int!, hasMore: Boolean!, items: [SchoolSiteSubmission!]! }
"A batch of result checker cards; used counts the cards opened at least once."
type ResultPinBatch {
  batch: String!, label: String, count: Int!, used: Int!, maxUses: Int!, termName: String, expiresAt: String,
  isActive: Boolean!, createdAt: String!
}
"A card of a batch, without its PIN: the server keeps only the PIN's hash."
type ResultPin {
  serial: String!, usesCount: Int!, maxUses: Int!, studentName: String, studentId: String, lastUsedAt: String,
  isActive: Boolean!
}
type GeneratedResultPin { serial: String!, pin: String! }
"The only answer that ever carries the PINs."
type GeneratedResultPins { batch: String!, label: String, count: Int!, pins: [GeneratedResultPin!]! }
input GenerateResultPinsInput { count: Int!, maxUses: Int!, termId: ID, expiresAt: String, label: String }
extend type Query {
  websiteItems(kind: WebsiteItemKind!): [WebsiteItem!]!
  schoolSiteSubmissions(type: SchoolSiteSubmissionType, status: SchoolSiteSubmissionStatus, page: Int, limit: Int): SchoolSiteSubmissionPage!
  resultPinBatches: [ResultPinBatch!]!
  resultPins(batch: String!): [ResultPin!]!
}
extend type Mutation {
  saveSchoolWebsiteDraft(input: SchoolWebsiteContentInput!): SchoolWebsite!
  publishSchoolWebsite: SchoolWebsite!
  discardSchoolWebsiteDraft: SchoolWebsite!
  updateSchoolWebsiteSettings(input: SchoolWebsiteSettingsInput!): SchoolWebsite!
  addSchoolWebsiteDomain(domain: String!): SchoolWebsite!
  removeSchoolWebsiteDomain(domain: String!): SchoolWebsite!
  rotateSchoolWebsitePreviewToken: SchoolWebsite!
  setWebsiteVisibility(kind: WebsiteItemKind!, id: ID!, isPublic: Boolean!): Boolean!
  updateSchoolSiteSubmission(id: ID!, status: SchoolSiteSubmissionStatus, staffNote: String): SchoolSiteSubmission!
  generateResultPins(input: GenerateResultPinsInput!): GeneratedResultPins!
  setResultPinBatchActive(batch: String!, isActive: Boolean!): Boolean!
}
`;

/** The website as the caller is shown it. */
function view(ctx: Context, identity: Identity, site: WebsiteData) {
  const origin = ctx.services.ownOrigin();
  return {
    id: site.id,
    enabled: site.enabled,
    subdomain: site.subdomain,
    customDomains: site.customDomains,
    draft: shownContent(site.draft, origin),
    publishedAt: site.publishedAt,
    draftUpdatedAt: site.draftUpdatedAt,
    hasUnpublishedChanges: hasUnpublishedChanges(site),
    siteUrl: site.subdomain ? `https://${site.subdomain}.${WEBSITE_HOST}` : null,
    previewUrl: `${origin}${PREVIEW_PATH}${site.previewToken}`,
    canChangeSettings: identity.role === 'admin',
  };
}

/** Content is for the administrator and holders of MANAGE_WEBSITE. */
const editor =
  <A>(run: (ctx: Context, schoolId: string, args: A) => WebsiteData) =>
  (_: unknown, args: A, ctx: Context) => {
    const identity = requirePermission(ctx, ['MANAGE_WEBSITE']);
    return view(ctx, identity, run(ctx, identity.schoolId, args));
  };

/** The switch, the address and the domains are the administrator's alone. */
const settings = <A>(run: (ctx: Context, schoolId: string, args: A) => WebsiteData) =>
  editor<A>((ctx, schoolId, args) => {
    if (ctx.identity?.role !== 'admin') {
      throw forbidden("Only the school's admin can switch the website on or off, or change its address and domains.");
    }
    return run(ctx, schoolId, args);
  });

/** The items and the inbox are for the administrator and holders of MANAGE_WEBSITE. */
const keyHolder =
  <A, R>(run: (ctx: Context, identity: Identity, args: A) => R) =>
  (_: unknown, args: A, ctx: Context) => {
    requireIdentity(ctx);
    return run(ctx, requirePermission(ctx, ['MANAGE_WEBSITE']), args);
  };

/** Result cards are the administrator's alone: no staff key opens them. */
const administrator =
  <A, R>(run: (ctx: Context, identity: Identity, args: A) => R) =>
  (_: unknown, args: A, ctx: Context) =>
    run(ctx, requireIdentity(ctx, ['admin']), args);

export function websiteModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: {
        schoolWebsite: editor((ctx, schoolId) => websiteOf(ctx.services.storage, schoolId)),
        websiteItems: keyHolder((ctx, identity, args: { kind: WebsiteItemKind }) =>
          websiteItems(ctx.services.storage, identity.schoolId, args.kind, ctx.services.ownOrigin()),
        ),
        schoolSiteSubmissions: keyHolder(
          (
            ctx,
            identity,
            args: {
              type?: SubmissionType | null;
              status?: SubmissionStatus | null;
              page?: number | null;
              limit?: number | null;
            },
          ) => submissionsPage(ctx.services.storage, identity.schoolId, args),
        ),
        resultPinBatches: administrator((ctx, identity) => resultPinBatches(ctx.services.storage, identity.schoolId)),
        resultPins: administrator((ctx, identity, args: { batch: string }) =>
          resultPins(ctx.services.storage, identity.schoolId, args.batch),
        ),
      },
      Mutation: {
        saveSchoolWebsiteDraft: editor((ctx, schoolId, args: { input: WebsiteContent }) =>
          saveDraft(ctx.services.storage, schoolId, args.input, ctx.services.ownOrigin()),
        ),
        publishSchoolWebsite: editor((ctx, schoolId) => publish(ctx.services.storage, schoolId)),
        discardSchoolWebsiteDraft: editor((ctx, schoolId) => discardDraft(ctx.services.storage, schoolId)),
        rotateSchoolWebsitePreviewToken: editor((ctx, schoolId) => rotatePreviewToken(ctx.services.storage, schoolId)),
        updateSchoolWebsiteSettings: settings(
          (ctx, schoolId, args: { input: { enabled?: boolean | null; subdomain?: string | null } }) =>
            updateSettings(ctx.services.storage, schoolId, args.input),
        ),
        addSchoolWebsiteDomain: settings((ctx, schoolId, args: { domain: string }) =>
          addDomain(ctx.services.storage, schoolId, args.domain),
        ),
        removeSchoolWebsiteDomain: settings((ctx, schoolId, args: { domain: string }) =>
          removeDomain(ctx.services.storage, schoolId, args.domain),
        ),
        setWebsiteVisibility: keyHolder(
          (ctx, identity, args: { kind: WebsiteItemKind; id: string; isPublic: boolean }) =>
            setWebsiteVisibility(ctx.services.storage, identity.schoolId, args, identity.userId),
        ),
        updateSchoolSiteSubmission: keyHolder(
          (ctx, identity, args: { id: string; status?: SubmissionStatus | null; staffNote?: string | null }) =>
            updateSubmission(ctx.services.storage, identity.schoolId, args, identity.userId),
        ),
        generateResultPins: administrator((ctx, identity, args: { input: GenerateInput }) =>
          generateResultPins(
            ctx.services.storage,
            identity.schoolId,
            args.input,
            identity.userId,
            schoolNow(ctx.services),
          ),
        ),
        setResultPinBatchActive: administrator((ctx, identity, args: { batch: string; isActive: boolean }) =>
          setResultPinBatchActive(ctx.services.storage, identity.schoolId, args.batch, args.isActive),
        ),
      },
    },
  };
}
