import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    SocialLayout: () => import('./components/SocialLayout').then((m) => ({ default: m.SocialLayout })),
    SocialPosts: () => import('./components/SocialPosts').then((m) => ({ default: m.SocialPosts })),
  },
};
