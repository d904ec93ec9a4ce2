// Writes the public holidays of every German state and the Easter Sundays, as the package
// date-holidays computes them, one "CODE yyyy-mm-dd" line each ("OS" for Easter Sunday).
// Usage: node reference.js <node_modules folder> <output file> <first year> <last year>
const path = require('path');
const fs = require('fs');
const Holidays = require(path.join(process.argv[2], 'date-holidays'));
const [first, last] = [Number(process.argv[4]), Number(process.argv[5])];
const states = ['BW', 'BY', 'BE', 'BB', 'HB', 'HH', 'HE', 'MV', 'NI', 'NW', 'RP', 'SL', 'SN',
    'ST', 'SH', 'TH'];
const lines = [];
for (const state of states) {
    const calendar = new Holidays('DE', state);
    for (let year = first; year <= last; year++)
        for (const holiday of calendar.getHolidays(year))
            if (holiday.type === 'public')
                lines.push(`${state} ${holiday.date.slice(0, 10)}`);
}
const nation = new Holidays('DE');
for (let year = 1900; year <= 2100; year++)
    for (const holiday of nation.getHolidays(year))
        if (holiday.name === 'Ostersonntag')
            lines.push(`OS ${holiday.date.slice(0, 10)}`);
fs.writeFileSync(process.argv[3], lines.join('\n') + '\n');
