import { mdiCalendarMonthOutline, mdiFormatListBulleted } from '@mdi/js';
import { useNavigate } from 'react-router-dom';
import { SplitScreen } from '@/core/app/frames/SplitScreen';
import { adminLinks } from '@/core/app/routes/roleLinks';

const onCalendar = (pathname: string) => pathname.replace(/\/+$/, '').endsWith('/events/calendar');

/** The administrator's calendar section: the event list and the month calendar. */
export function EventsLayout() {
  const navigate = useNavigate();
  return (
    <SplitScreen
      header="EVENT MANAGER"
      navs={[
        {
          name: 'Events',
          path: mdiFormatListBulleted,
          isActive: (pathname) => !onCalendar(pathname),
          onClick: () => navigate(adminLinks.events()),
        },
        {
          name: 'Calendar',
          path: mdiCalendarMonthOutline,
          isActive: onCalendar,
          onClick: () => navigate(adminLinks.eventCalendar()),
        },
      ]}
    />
  );
}
