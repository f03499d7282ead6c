import type { FaqSource } from '../faqSource';

export const gettingStarted: readonly FaqSource[] = [
  [
    'How do I set up my school for the first time?',
    'After you sign up and verify your e-mail, the set-up wizard walks you through the basics in order: school details, session and terms, system preferences, fees, report preferences and attendance settings. Each step saves as you go, so you can stop and come back later.',
    [
      'Sign in with the e-mail and password you signed up with.',
      'Complete School Details: the school name, phone, address, logo and theme colour.',
      'Create the current session and its terms.',
      'Choose your system preferences, fees structure and report card layout.',
      'Set the attendance times, or skip that step and set them later in Settings → Attendance Settings.',
    ],
  ],
  [
    'How do I start a new academic year?',
    'Create a new session under Sessions, add its terms with their start and end dates, then make the new session active. Classes, subjects and staff carry over; students move up when you promote them.',
    [
      'Go to Sessions and click New session.',
      'Add the terms with their dates.',
      'Activate the session when the old year has closed.',
      'Promote students to their new classes.',
    ],
  ],
  [
    'Where do I change the school name, address or logo?',
    'Settings → School Profile holds the name and phone number, Settings → Address the postal address, and Settings → Branding the logo, banner, stamp and theme colour. Click Edit on a section, make your changes and click Save.',
  ],
  [
    'How do teachers join my school?',
    'Teachers sign up themselves with your school ID or join code, and their accounts wait for your approval under Staff → Pending approvals. You can also add a teacher yourself under Staff → Teachers.',
  ],
  [
    'What is the order I should set things up in?',
    'Sessions and terms first, then classes and sections, then subjects and their teachers, then students. Timetables, exams and reports all build on those, so setting them up in this order saves going back.',
  ],
  [
    'Can I use the app before everything is set up?',
    'Yes. Every screen works with the data you have entered so far, and the set-up wizard remembers which steps are still open. Screens that need missing information, such as a timetable without periods, tell you what to add first.',
  ],
  [
    'How do I find a screen quickly?',
    'Use the side navigation, which groups screens by area, or the quick links at the top of this help page. The Settings link at the foot of the navigation opens every school-wide setting on one page with its own index.',
  ],
  [
    'What does the coloured pill at the top of the window mean?',
    'It is the sync status. Green means everything you changed has reached the server; amber means changes are waiting to be sent; red means something needs your attention in the Sync Centre. Click it to open the Sync Centre.',
  ],
  [
    'Do I need to be online to use the app?',
    'Only for a few things: signing in for the first time, signing up, uploading pictures and signatures, and screens that show live server data. Everything else works offline and syncs when the connection returns.',
  ],
  [
    'How do I get help from a person?',
    'Use the "Still need help?" form on this page, or Settings → Support & Help. Your request is sent to the Mirevald team and listed under "Your support requests" in Settings once it has been received.',
  ],
];
