import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    Website: () => import('./components/Website').then((m) => ({ default: m.Website })),
    WebsiteOverview: () => import('./components/WebsiteOverview').then((m) => ({ default: m.WebsiteOverview })),
    WebsiteHome: () => import('./components/WebsiteHome').then((m) => ({ default: m.WebsiteHome })),
    WebsiteAbout: () => import('./components/WebsiteAbout').then((m) => ({ default: m.WebsiteAbout })),
    WebsiteAdmissions: () => import('./components/WebsiteAdmissions').then((m) => ({ default: m.WebsiteAdmissions })),
    WebsiteGallery: () => import('./components/WebsiteGallery').then((m) => ({ default: m.WebsiteGallery })),
    WebsitePages: () => import('./components/WebsitePages').then((m) => ({ default: m.WebsitePages })),
    WebsiteLook: () => import('./components/WebsiteLook').then((m) => ({ default: m.WebsiteLook })),
    WebsiteItems: () => import('./components/WebsiteItems').then((m) => ({ default: m.WebsiteItems })),
    WebsiteInbox: () => import('./components/WebsiteInbox').then((m) => ({ default: m.WebsiteInbox })),
    WebsiteResultPins: () => import('./components/WebsiteResultPins').then((m) => ({ default: m.WebsiteResultPins })),
  },
};
