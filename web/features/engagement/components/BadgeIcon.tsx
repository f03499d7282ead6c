import {
  mdiBookOpenVariant,
  mdiCalendarCheck,
  mdiCrown,
  mdiFlagCheckered,
  mdiHeart,
  mdiLightbulbOn,
  mdiMedal,
  mdiRibbon,
  mdiRocketLaunch,
  mdiSchool,
  mdiStarCircle,
  mdiTrophy,
} from '@mdi/js';
import { Icon } from '@mdi/react';

/** The icon keys a badge may use, drawn as the Material Design Icons of the same names. */
export const BADGE_ICONS: Readonly<Record<string, string>> = {
  'star-circle': mdiStarCircle,
  trophy: mdiTrophy,
  medal: mdiMedal,
  ribbon: mdiRibbon,
  crown: mdiCrown,
  'rocket-launch': mdiRocketLaunch,
  'book-open-variant': mdiBookOpenVariant,
  'lightbulb-on': mdiLightbulbOn,
  heart: mdiHeart,
  'flag-checkered': mdiFlagCheckered,
  school: mdiSchool,
  'calendar-check': mdiCalendarCheck,
};

/** The path drawn for a key; an unknown key is a star-circle. */
export const badgeIconPath = (key: string) => BADGE_ICONS[key] ?? mdiStarCircle;

export function BadgeIcon({ icon, size = 1 }: { icon: string; size?: number }) {
  return <Icon path={badgeIconPath(icon)} size={size} aria-hidden="true" />;
}
