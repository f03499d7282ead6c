/** The school website's operations: the record with its draft, and every change the section makes. */
import { gql, type TypedDocumentNode } from '@apollo/client';

export interface WebsiteHeroSlide {
  id?: string;
  image: string;
  heading: string;
  subheading: string;
  ctaLabel: string;
  ctaHref: string;
}

export interface WebsiteLeader {
  id?: string;
  name: string;
  title: string;
  photo: string;
  bioHtml: string;
  order?: number;
}

export interface WebsitePhoto {
  id?: string;
  url: string;
  caption: string;
}

export interface WebsiteAlbum {
  id?: string;
  title: string;
  description: string;
  images: WebsitePhoto[];
}

export interface WebsitePage {
  id?: string;
  slug: string;
  title: string;
  bodyHtml: string;
  inNav: boolean;
  order?: number;
}

/** The draft as the server answers it: any key may be missing or null. */
export interface SchoolWebsiteContent {
  tagline?: string | null;
  heroSlides?: Array<Partial<WebsiteHeroSlide>> | null;
  welcome?: { name?: string | null; title?: string | null; photo?: string | null; messageHtml?: string | null } | null;
  aboutHtml?: string | null;
  historyHtml?: string | null;
  anthemHtml?: string | null;
  academicsHtml?: string | null;
  mission?: string | null;
  vision?: string | null;
  coreValues?: string[] | null;
  leadership?: Array<Partial<WebsiteLeader>> | null;
  gallery?: Array<Partial<Omit<WebsiteAlbum, 'images'>> & { images?: Array<Partial<WebsitePhoto>> | null }> | null;
  admissions?: {
    isOpen?: boolean | null;
    processHtml?: string | null;
    requirementsHtml?: string | null;
    showFees?: boolean | null;
  } | null;
  pages?: Array<Partial<WebsitePage>> | null;
  contact?: Record<string, string | null> | null;
  socials?: Record<string, string | null> | null;
  sections?: Record<string, boolean | null> | null;
  theme?: { primary?: string | null; secondary?: string | null; font?: string | null; layout?: string | null } | null;
  seo?: { title?: string | null; description?: string | null; ogImage?: string | null } | null;
}

export interface WebsiteDomain {
  domain: string;
  status: string;
  addedAt?: string | null;
  verifiedAt?: string | null;
}

export interface SchoolWebsite {
  id: string;
  enabled: boolean;
  subdomain?: string | null;
  customDomains: WebsiteDomain[];
  draft?: SchoolWebsiteContent | null;
  publishedAt?: string | null;
  draftUpdatedAt?: string | null;
  hasUnpublishedChanges: boolean;
  siteUrl?: string | null;
  previewUrl?: string | null;
  canChangeSettings: boolean;
}

export type SchoolWebsiteSettingsInput = { enabled: boolean } | { subdomain: string };

const CONTENT_FIELDS = gql`
  fragment WebsiteContentFields on SchoolWebsiteContent {
    tagline
    heroSlides {
      id
      image
      heading
      subheading
      ctaLabel
      ctaHref
    }
    welcome {
      name
      title
      photo
      messageHtml
    }
    aboutHtml
    historyHtml
    anthemHtml
    academicsHtml
    mission
    vision
    coreValues
    leadership {
      id
      name
      title
      photo
      bioHtml
      order
    }
    gallery {
      id
      title
      description
      images {
        id
        url
        caption
      }
    }
    admissions {
      isOpen
      processHtml
      requirementsHtml
      showFees
    }
    pages {
      id
      slug
      title
      bodyHtml
      inNav
      order
    }
    contact {
      email
      phone
      whatsapp
      officeHours
    }
    socials {
      facebook
      instagram
      x
      youtube
      linkedin
      tiktok
    }
    sections {
      showStats
      showAcademics
      showAdmissions
      showFacilities
      showGallery
      showNews
      showEvents
      showSports
      showPolicies
      showAchievements
      showResultChecker
      showPortal
    }
    theme {
      primary
      secondary
      font
      layout
    }
    seo {
      title
      description
      ogImage
    }
  }
`;

const WEBSITE_FIELDS = gql`
  fragment SchoolWebsiteFields on SchoolWebsite {
    id
    enabled
    subdomain
    customDomains {
      domain
      status
      addedAt
      verifiedAt
    }
    draft {
      ...WebsiteContentFields
    }
    publishedAt
    draftUpdatedAt
    hasUnpublishedChanges
    siteUrl
    previewUrl
    canChangeSettings
  }
  ${CONTENT_FIELDS}
`;

export const GET_SCHOOL_WEBSITE: TypedDocumentNode<{ schoolWebsite: SchoolWebsite }> = gql`
  query GetSchoolWebsite {
    schoolWebsite {
      ...SchoolWebsiteFields
    }
  }
  ${WEBSITE_FIELDS}
`;

export const SAVE_SCHOOL_WEBSITE_DRAFT = gql`
  mutation SaveSchoolWebsiteDraft($input: SchoolWebsiteContentInput!) {
    saveSchoolWebsiteDraft(input: $input) {
      ...SchoolWebsiteFields
    }
  }
  ${WEBSITE_FIELDS}
`;

export const PUBLISH_SCHOOL_WEBSITE = gql`
  mutation PublishSchoolWebsite {
    publishSchoolWebsite {
      ...SchoolWebsiteFields
    }
  }
  ${WEBSITE_FIELDS}
`;

export const DISCARD_SCHOOL_WEBSITE_DRAFT = gql`
  mutation DiscardSchoolWebsiteDraft {
    discardSchoolWebsiteDraft {
      ...SchoolWebsiteFields
    }
  }
  ${WEBSITE_FIELDS}
`;

export const UPDATE_SCHOOL_WEBSITE_SETTINGS = gql`
  mutation UpdateSchoolWebsiteSettings($input: SchoolWebsiteSettingsInput!) {
    updateSchoolWebsiteSettings(input: $input) {
      ...SchoolWebsiteFields
    }
  }
  ${WEBSITE_FIELDS}
`;

export const ADD_SCHOOL_WEBSITE_DOMAIN = gql`
  mutation AddSchoolWebsiteDomain($domain: String!) {
    addSchoolWebsiteDomain(domain: $domain) {
      ...SchoolWebsiteFields
    }
  }
  ${WEBSITE_FIELDS}
`;

export const REMOVE_SCHOOL_WEBSITE_DOMAIN = gql`
  mutation RemoveSchoolWebsiteDomain($domain: String!) {
    removeSchoolWebsiteDomain(domain: $domain) {
      ...SchoolWebsiteFields
    }
  }
  ${WEBSITE_FIELDS}
`;

export const ROTATE_SCHOOL_WEBSITE_PREVIEW_TOKEN = gql`
  mutation RotateSchoolWebsitePreviewToken {
    rotateSchoolWebsitePreviewToken {
      ...SchoolWebsiteFields
    }
  }
  ${WEBSITE_FIELDS}
`;
